// A version list as the downloader reads it from a content server: any bytes parse, the files to
// fetch are the listed ones whose tag differs from the local list, and every key the downloader
// accepts names a file inside the download folder other than the local list itself.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/OrnLanguage.h"
#include "engine/log/Log.h"
#include "host/VelGlobal.h"
#include "resources/PackPath.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Checked without the refusal rules: every segment is a plain name and the path stays below.
void CheckInsideFolder(std::string_view key) {
  namespace fs = std::filesystem;
  const fs::path folder = "/data/abdoc";
  Check(key != host::VelGlobal::VersionFileName);
  const fs::path relative(key);
  Check(relative.is_relative() && !relative.empty());
  for (const fs::path& segment : relative) {
    const std::string name = segment.string();
    Check(!name.empty() && name != "." && name != "..");
    for (const char c : name) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F && c != '\\');
  }
  const fs::path target = (folder / relative).lexically_normal();
  const auto [f, t] = std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
  Check(f == folder.end() && t != target.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetSink([](engine::LogType, std::string_view, std::string_view) {});
    return true;
  }();
  (void)quiet;
  const data::OrnLanguage remote(std::string_view(reinterpret_cast<const char*>(data), size));
  static const data::OrnLanguage local(
      std::string_view("\xEF\xBB\xBF" "ab_lua = 0123\nAndroid = 4567\nui/main = 89ab\n"));

  // With no local list every listed file is fetched; with one, those whose tag differs.
  Check(data::OrnLanguage().Diff(remote) == remote.Entries());
  for (const auto& [key, tag] : local.Diff(remote)) {
    const std::string* remoteTag = remote.Find(key);
    Check(remoteTag != nullptr && *remoteTag == tag);
    const std::string* localTag = local.Find(key);
    Check(localTag == nullptr || *localTag != tag);
    if (resources::PackPath::Refusal(key).empty()) CheckInsideFolder(key);
  }
  return 0;
}
