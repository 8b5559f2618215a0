/*
 * Stateless helpers for platform names, MD5 digests, copying files, path separators and writing
 * text. Those that touch files let failures out as exceptions instead of returning a status.
 */
#include "resources/Utility.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "data/FileBytes.h"
#include "engine/core/Digest.h"
#include "engine/log/Log.h"
#include "host/VelGlobal.h"

namespace resources {

namespace fs = std::filesystem;

std::string Utility::GetPlatformName() {
  return host::VelGlobal::platformName;
}

std::optional<std::string> Utility::GetPlatformForAssetBundles(std::string_view platform) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kNames = {{
      {"OSXPlayer", "OSX"},
      {"WindowsPlayer", "Windows"},
      {"IPhonePlayer", "iOS"},
      {"Android", "Android"},
      {"WebGLPlayer", "WebGL"},
  }};
  // The comparison is exact and case-sensitive, so "android" finds nothing.
  for (const auto& [from, to] : kNames)
    if (from == platform) return std::string(to);
  return std::nullopt;
}

std::string Utility::MD5(const std::string& fileFullPath) {
  return MD5(data::FileBytes::Read(fileFullPath));
}

std::string Utility::MD5(std::span<const std::uint8_t> bytes) {
  // A digest that can't be computed comes back as "", so callers comparing digests must not take
  // two empty strings for a match.
  return engine::Digest::Md5Hex(bytes).value_or("");
}

void Utility::CopyFilesToDirectory(const std::vector<std::string>& filenames,
                                   const std::string& fromDirectory, const std::string& toDirectory,
                                   std::optional<std::string> editSufffix) {
  fs::create_directories(toDirectory);
  for (const std::string& name : filenames) {
    // Names are appended to the folders as plain strings, so both folders must end with a
    // separator. "ui/main.lua" creates "ui" first.
    if (const auto slash = name.rfind('/'); slash != std::string::npos)
      fs::create_directories(toDirectory + name.substr(0, slash));
    std::string to = toDirectory + name;
    if (editSufffix) {
      // Counts characters and doesn't look for a dot: "main.lua" with ".txt" loses four characters
      // and becomes "main.txt". The min keeps the subtraction from wrapping when the suffix is
      // longer than the path.
      to.resize(to.size() - std::min(to.size(), editSufffix->size()));
      to += *editSufffix;
    }
    // A failure throws here and leaves the files copied so far in place.
    fs::copy_file(fromDirectory + name, to, fs::copy_options::overwrite_existing);
  }
  engine::Log::Info("复制资源 " + std::to_string(filenames.size()) + " : " + fromDirectory +
                    " -> " + toDirectory);
}

std::string Utility::AdjustPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

void Utility::WriteToFile(const std::string& path, std::string_view text) {
  // The byte-order mark comes first even for empty text, which gives a file of three bytes.
  std::vector<std::uint8_t> bytes = {0xEF, 0xBB, 0xBF};
  bytes.insert(bytes.end(), text.begin(), text.end());
  data::FileBytes::Write(path, bytes);
}

}  // namespace resources
