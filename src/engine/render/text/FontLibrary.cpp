#include "engine/render/text/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>

#include "engine/log/Log.h"

namespace engine::text {
namespace {
std::atomic<std::uint64_t> lastFontLibraryId{0};
}  // namespace

struct FontLibrary::FreeType {
  FT_Library library = nullptr;
  ~FreeType() {
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

FontLibrary::FontLibrary(const FontFile& file, int atlasPageSide)
    : freetype_(std::make_unique<FreeType>()), atlas_(atlasPageSide), id_(++lastFontLibraryId) {
  if (file.path.empty()) return;  // the finder has said why
  if (FT_Init_FreeType(&freetype_->library) != 0) {
    freetype_->library = nullptr;
    Log::Error("FreeType could not start: labels are not drawn");
    return;
  }
  font_ = Font::Open(freetype_->library, file.path, file.faceIndex);
  if (font_ == nullptr)
    Log::Error("labels are not drawn: no usable font");
  else
    Log::Info("text font: " + file.path);
}

// The font goes before FreeType.
FontLibrary::~FontLibrary() { font_.reset(); }

unsigned FontLibrary::GlyphIndex(char32_t c) const {
  return font_ != nullptr ? font_->GlyphIndex(c) : 0;
}

const GlyphAtlas::Glyph* FontLibrary::Glyph(unsigned glyphIndex, int pixelSize) {
  if (font_ == nullptr || glyphIndex == 0 || pixelSize <= 0) return nullptr;
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  const std::uint64_t key = GlyphAtlas::Key(0, pixelSize, glyphIndex);
  if (const GlyphAtlas::Glyph* cached = atlas_.Find(key)) return cached;
  GlyphBitmap bitmap;
  if (!font_->Render(glyphIndex, pixelSize, bitmap)) return nullptr;
  return atlas_.Add(key, bitmap);
}

float FontLibrary::Kerning(unsigned left, unsigned right, int pixelSize) {
  if (font_ == nullptr || pixelSize <= 0) return 0;
  return font_->Kerning(left, right, std::min(pixelSize, kMaxPixelSize));
}

int FontLibrary::Ascent(int pixelSize) const {
  return font_ != nullptr ? font_->Ascent(pixelSize) : pixelSize;
}

}  // namespace engine::text
