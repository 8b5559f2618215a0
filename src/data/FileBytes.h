#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace data {

// Whole-file reads and writes. Failures throw std::system_error carrying the file system's
// error and the path.
class FileBytes {
 public:
  static std::vector<std::uint8_t> Read(const std::filesystem::path& path);

  // Writes a temporary file beside `path` and renames it over `path`, so the old content stays
  // whole until the new content is complete on disk.
  static void Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

  // Whether `fileName` is one of Write's temporary files ("<name>.tmp<pid>"), which a process
  // killed during a write leaves behind.
  static bool IsTemporaryName(std::string_view fileName);
};

}  // namespace data
