#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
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
};

}  // namespace data
