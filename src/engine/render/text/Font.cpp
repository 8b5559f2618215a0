/*
 * Wraps one FreeType face to map characters to glyphs, measure lines and kerning, and render
 * glyphs into coverage bitmaps. The face holds a single current pixel size, so kerning and
 * rendering first switch it through a shared helper that remembers the last size set. FreeType's
 * 26.6 fixed-point distances are divided by 64 to give pixels.
 */
#include "engine/render/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>

#include "engine/log/Log.h"

namespace engine::text {

std::unique_ptr<Font> Font::Open(FT_LibraryRec_* library, const std::string& path,
                                 int faceIndex) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), faceIndex, &face) != 0) {
    Log::Error("font " + path + " could not be opened");
    return nullptr;
  }
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    Log::Error("font " + path + " is not a scalable font");
    FT_Done_Face(face);
    return nullptr;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  // The new Font takes over the face and releases it in its destructor, so the library must
  // outlive the Font.
  return std::unique_ptr<Font>(new Font(face, path, FT_HAS_KERNING(face)));
}

Font::~Font() { FT_Done_Face(face_); }

unsigned Font::GlyphIndex(char32_t c) const { return FT_Get_Char_Index(face_, c); }

int Font::Ascent(int pixelSize) const {
  const double ascender = face_->ascender;
  // The descender is normally negative, so subtracting it adds its depth. An ascender of 800 and a
  // descender of -200 at 16 pixels give 12.8, rounded up to 13.
  const double span = ascender - face_->descender;
  if (span <= 0) return pixelSize;
  // Rounded up: ideographs reach the top of the em box, and must not poke out of the line.
  return static_cast<int>(std::ceil(pixelSize * ascender / span));
}

bool Font::SetSize(int pixelSize) {
  if (pixelSize == size_) return true;
  if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  // Recorded only on success, so a failed size is tried again on the next call.
  size_ = pixelSize;
  return true;
}

float Font::Kerning(unsigned left, unsigned right, int pixelSize) {
  if (!kerning_ || left == 0 || right == 0 || !SetSize(pixelSize)) return 0;
  FT_Vector delta{};
  if (FT_Get_Kerning(face_, left, right, FT_KERNING_DEFAULT, &delta) != 0) return 0;
  return static_cast<float>(delta.x) / 64.0f;
}

bool Font::Render(unsigned glyph, int pixelSize, GlyphBitmap& out) {
  if (!SetSize(pixelSize) || FT_Load_Glyph(face_, glyph, FT_LOAD_RENDER) != 0) return false;
  const FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // Glyphs without rows, such as a space, pass whatever their pixel mode, because their advance is
  // still needed.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0) return false;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.advance = static_cast<float>(slot->advance.x) / 64.0f;
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    // A negative pitch means the rows are stored bottom up.
    const unsigned char* row = bitmap.pitch >= 0
                                   ? bitmap.buffer + y * bitmap.pitch
                                   : bitmap.buffer + (out.height - 1 - y) * -bitmap.pitch;
    // Copies only the visible width, dropping any padding the pitch adds, so `out.pixels` is
    // tightly packed.
    std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * out.width, row,
                static_cast<std::size_t>(out.width));
  }
  return true;
}

}  // namespace engine::text
