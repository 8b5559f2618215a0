#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace resources {

// Helpers of the pack tools and the update phase.
class Utility {
 public:
  Utility() = delete;

  // The platform folder name of the running app (`VelGlobal::platformName`), which also names
  // the manifest pack.
  static std::string GetPlatformName();
  // "OSXPlayer" → "OSX", "WindowsPlayer" → "Windows", "IPhonePlayer" → "iOS", "Android" →
  // "Android", "WebGLPlayer" → "WebGL"; nothing for any other platform.
  static std::optional<std::string> GetPlatformForAssetBundles(std::string_view platform);

  // 32 lower-case hexadecimal digits of the file's MD5; throws std::system_error when the file
  // can't be read.
  static std::string MD5(const std::string& fileFullPath);
  static std::string MD5(std::span<const std::uint8_t> bytes);

  // Copies each "/"-separated relative name from one folder to the other, overwriting, creating
  // the folders needed; with `editSufffix`, the destination's last as many characters are
  // replaced by it. Logs the count and the folders. File system failures throw
  // std::filesystem::filesystem_error.
  static void CopyFilesToDirectory(const std::vector<std::string>& filenames,
                                   const std::string& fromDirectory, const std::string& toDirectory,
                                   std::optional<std::string> editSufffix = std::nullopt);

  static std::string AdjustPath(std::string path);

  // Replaces the file with `text` as UTF-8 with a byte-order mark (written beside it, then
  // renamed over it). Failures throw std::system_error and leave an existing file whole.
  static void WriteToFile(const std::string& path, std::string_view text);
};

}  // namespace resources
