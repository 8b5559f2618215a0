#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/text/Font.h"
#include "engine/render/text/FontFinder.h"
#include "engine/render/text/GlyphAtlas.h"

namespace engine::text {

// FreeType, the text font and the glyph atlas its glyphs are rendered into: the context every
// text layout is built with. Without a usable font every character is missing: layouts keep
// their line metrics but hold no glyphs, so nothing is drawn. Main thread only.
class FontLibrary {
 public:
  // Glyphs above this size are drawn at it (a page must hold them).
  static constexpr int kMaxPixelSize = 256;

  // Opens `file`; FontFinder::Find() picks it when none is given.
  explicit FontLibrary(const FontFile& file = FontFinder::Find(), int atlasPageSide = 1024);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool hasFont() const { return font_ != nullptr; }
  // Unique for the process's lifetime, so caches of layouts can tell libraries apart.
  std::uint64_t id() const { return id_; }
  const GlyphAtlas& atlas() const { return atlas_; }

  // The font's glyph for `c`; 0 when it is missing (or there is no font).
  unsigned GlyphIndex(char32_t c) const;
  // The glyph at `pixelSize` (1..kMaxPixelSize), rendered into the atlas on first use; null
  // for glyph 0 or when it cannot be rendered or stored.
  const GlyphAtlas::Glyph* Glyph(unsigned glyphIndex, int pixelSize);
  float Kerning(unsigned left, unsigned right, int pixelSize);
  // Baseline below the top of a line of `pixelSize` (the whole size without a font).
  int Ascent(int pixelSize) const;

 private:
  struct FreeType;
  std::unique_ptr<FreeType> freetype_;
  std::unique_ptr<Font> font_;
  GlyphAtlas atlas_;
  std::uint64_t id_;
};

}  // namespace engine::text
