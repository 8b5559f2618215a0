#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/text/Font.h"
#include "engine/render/text/FontFinder.h"
#include "engine/render/text/GlyphAtlas.h"

namespace engine::text {

// A glyph of one of the library's fonts; index 0: no font has the character.
struct GlyphId {
  int font = 0;
  unsigned index = 0;
};

// FreeType, the text font, the fallback fonts and the glyph atlas their glyphs are rendered
// into: the context every text layout is built with. A character the text font lacks comes
// from the font fontconfig names for it (looked up once per character). Without a usable text
// font every character is missing: layouts keep their line metrics but hold no glyphs, so
// nothing is drawn. Main thread only.
class FontLibrary {
 public:
  // Glyphs above this size are drawn at it (a page must hold them).
  static constexpr int kMaxPixelSize = 256;

  // Opens `file`; FontFinder::Find() picks it when none is given.
  explicit FontLibrary(const FontFile& file = FontFinder::Find(), int atlasPageSide = 1024);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool hasFont() const { return !fonts_.empty(); }
  // Unique for the process's lifetime, so caches of layouts can tell libraries apart.
  std::uint64_t id() const { return id_; }
  const GlyphAtlas& atlas() const { return atlas_; }

  // The glyph that shows `c`: the text font's, else a fallback font's.
  GlyphId Lookup(char32_t c);
  // The glyph at `pixelSize` (1..kMaxPixelSize), rendered into the atlas on first use; null
  // for a missing glyph or when it cannot be rendered or stored.
  const GlyphAtlas::Glyph* Glyph(GlyphId glyph, int pixelSize);
  struct Shown {
    GlyphId id;
    const GlyphAtlas::Glyph* glyph;  // null as Glyph() gives it
  };
  // Lookup and Glyph at once, kept per character and size: what layouts ask for every
  // character they place.
  const Shown& Show(char32_t c, int pixelSize);
  // Kerning between two glyphs of the same font, in pixels.
  float Kerning(GlyphId left, GlyphId right, int pixelSize);
  // Baseline below the top of a line of `pixelSize` (the whole size without a font).
  int Ascent(int pixelSize) const;

 private:
  int FallbackFor(char32_t c);

  struct FreeType;
  std::unique_ptr<FreeType> freetype_;
  std::vector<std::unique_ptr<Font>> fonts_;  // the text font first
  std::unique_ptr<FontFinder> finder_;        // made when a fallback is first needed
  std::unordered_map<char32_t, int> fallbacks_;  // character -> font, -1: none has it
  std::unordered_map<std::uint64_t, Shown> shown_;  // by pixel size and character
  // The last characters shown, by a hash of their key: most lookups end here.
  struct Recent {
    std::uint64_t key = ~std::uint64_t{0};
    const Shown* shown = nullptr;
  };
  std::array<Recent, 1024> recent_{};
  std::unordered_map<std::uint64_t, float> kerning_;  // by font, pixel size and glyph pair
  GlyphAtlas atlas_;
  std::uint64_t id_;
};

}  // namespace engine::text
