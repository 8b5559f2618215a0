#pragma once

#include <string>

typedef struct _FcConfig FcConfig;

namespace engine::text {

// Where a font comes from.
struct FontFile {
  std::string path;  // empty: no font found
  int faceIndex = 0;
};

// Finds fonts through fontconfig. Main thread only.
class FontFinder {
 public:
  static constexpr const char* kOverrideVariable = "VELHOST_FONT";

  // The font labels are drawn with. The environment variable VELHOST_FONT names a font file to
  // use instead of looking one up (a path to something else than a regular file is passed over
  // with an error); otherwise fontconfig picks the best sans-serif face that covers Simplified
  // Chinese, and failing that any scalable face (Chinese text then shows no glyphs, and a
  // warning says so). Logs an error when there is none.
  static FontFile Find();

  FontFinder();
  ~FontFinder();
  FontFinder(const FontFinder&) = delete;
  FontFinder& operator=(const FontFinder&) = delete;

  // The best scalable sans-serif face that has `c`; empty when no font has it.
  FontFile FindCovering(char32_t c) const;

 private:
  FcConfig* config_;
};

}  // namespace engine::text
