#include "resources/PackCheck.h"

#include <exception>
#include <memory>
#include <vector>

#include "engine/resources/AssetBundle.h"
#include "engine/resources/AssetBundleManifest.h"
#include "engine/resources/PackCipher.h"
#include "host/VelGlobal.h"
#include "resources/Utility.h"

namespace resources {
namespace {

using host::VelGlobal;

std::string Key(std::string& error) {
  try {
    return VelGlobal::AssetBundlesSecret();
  } catch (const std::exception& e) {
    error = std::string("no pack key: ") + e.what();
    return {};
  }
}

}  // namespace

std::string PackCheck::Refusal(std::string_view name, std::span<const std::uint8_t> encrypted) {
  std::string error;
  const std::string key = Key(error);
  if (!error.empty()) return error;
  std::vector<std::uint8_t> plain(encrypted.begin(), encrypted.end());
  if (!engine::PackCipher::Decrypt(plain, key, error)) return "it does not decrypt: " + error;
  const std::shared_ptr<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromMemory(
      std::move(plain), std::string(name), error, VelGlobal::PackLimits());
  if (!bundle) return "it does not open: " + error;
  if (name == Utility::GetPlatformName()) {
    const std::string_view manifest = engine::AssetBundleManifest::kAssetName;
    if (!bundle->Contains(manifest)) return "the manifest pack holds no " + std::string(manifest);
    if (!std::dynamic_pointer_cast<engine::AssetBundleManifest>(bundle->LoadAsset(manifest)))
      return "its " + std::string(manifest) + " does not read";
  }
  return {};
}

}  // namespace resources
