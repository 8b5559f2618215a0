#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine::text {

// One glyph rendered to 8-bit coverage, rows from the top. `left` and `top` place the bitmap's
// top-left corner relative to the pen on the baseline (x right, y up); `advance` moves the pen.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  float advance = 0;
  std::vector<std::uint8_t> pixels;  // width * height
};

// A font face opened with FreeType. Main thread only.
class Font {
 public:
  // Null (and an error logged) when the file does not open as a scalable font.
  static std::unique_ptr<Font> Open(FT_LibraryRec_* library, const std::string& path,
                                    int faceIndex);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return path_; }
  // The face's glyph for `c`; 0 when the font has none.
  unsigned GlyphIndex(char32_t c) const;
  // Distance from the baseline up to the top of a line of `pixelSize` pixels, with the face's
  // ascender and descender scaled to fill the line.
  int Ascent(int pixelSize) const;
  bool hasKerning() const { return kerning_; }
  // Horizontal kerning between two glyphs in pixels (0 when the face has no kerning table).
  float Kerning(unsigned left, unsigned right, int pixelSize);
  // Renders a glyph at `pixelSize`; false when FreeType cannot.
  bool Render(unsigned glyph, int pixelSize, GlyphBitmap& out);

 private:
  Font(FT_FaceRec_* face, std::string path, bool kerning)
      : face_(face), path_(std::move(path)), kerning_(kerning) {}
  bool SetSize(int pixelSize);

  FT_FaceRec_* face_;
  std::string path_;
  bool kerning_;
  int size_ = 0;
};

}  // namespace engine::text
