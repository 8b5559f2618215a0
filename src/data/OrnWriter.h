#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace data {

// Collects "key = marker" lines for key = value source files; one collection per process, used
// from the main thread.
class OrnWriter {
 public:
  // Forgets the collected keys and text.
  static void Clear();

  // Appends "key = marker" and LF for the trimmed key; an empty key is ignored. Without
  // allowRepeat a key collected before is refused and logged; with it the key is neither
  // checked nor remembered.
  static void AddText(std::string_view keyText, std::string_view marker, bool allowRepeat);

  static const std::string& Text();

  // Replaces the file with the collected text as UTF-8 with a byte-order mark. Failures throw
  // std::system_error and leave an existing file unchanged.
  static void SaveTo(const std::filesystem::path& path);
};

}  // namespace data
