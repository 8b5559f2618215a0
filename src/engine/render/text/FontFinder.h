#pragma once

#include <string>

namespace engine::text {

// Where the text font comes from.
struct FontFile {
  std::string path;  // empty: no font found
  int faceIndex = 0;
};

// Finds the font labels are drawn with. The environment variable VELHOST_FONT names a font file
// to use instead of looking one up; otherwise fontconfig picks the best sans-serif face that
// covers Simplified Chinese, and failing that any scalable face (Chinese text then shows no
// glyphs, and a warning says so).
class FontFinder {
 public:
  static constexpr const char* kOverrideVariable = "VELHOST_FONT";

  static FontFile Find();
};

}  // namespace engine::text
