// Settings files and --set values: any input gives an error text or applies, and a rejected
// settings object changes nothing.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "host/VelGlobal.h"

namespace {

using host::VelGlobal;

std::string Fingerprint() {
  return VelGlobal::BaseDownloadResourceURL() + VelGlobal::AssetBundlesDownloadPath() +
         VelGlobal::LuaPath(host::ResourceMode::Local) + VelGlobal::DataConfigPath({}) +
         std::to_string(VelGlobal::IsDebug) + std::to_string(VelGlobal::mLoginPort) +
         std::to_string(VelGlobal::Build) +
         std::to_string(static_cast<int>(VelGlobal::mChannelType)) + VelGlobal::APP_KEY;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_discarded()) {
    const std::string before = Fingerprint();
    if (!VelGlobal::ApplyJson(json).empty() && Fingerprint() != before) std::abort();
    return 0;
  }
  // Otherwise one "name=value" override.
  const auto equals = text.find('=');
  if (equals != std::string::npos) {
    const std::string before = Fingerprint();
    if (!VelGlobal::Set(text.substr(0, equals), text.substr(equals + 1)).empty() &&
        Fingerprint() != before) {
      std::abort();
    }
  }
  return 0;
}
