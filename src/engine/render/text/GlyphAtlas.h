#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/PixelRect.h"
#include "engine/render/text/Font.h"

namespace engine::text {

// Rendered glyphs packed into pages: square 8-bit alpha bitmaps, rows from the top. A page
// never moves or drops a glyph, so texture coordinates handed out stay valid; when a page is
// full the next glyph opens a new one. Each page counts its changes in `version` and keeps where
// each glyph went, so a backend copies only the glyphs added since it last looked. Glyphs are cached by (font, pixel size, glyph
// index). Main thread only.
class GlyphAtlas {
 public:
  struct Page {
    std::vector<std::uint8_t> alpha;  // side * side, row 0 at the top
    std::uint64_t version = 0;
    std::vector<PixelRect> drawn;  // each glyph's bitmap, in the order they came (`version` of them)
  };
  // A cached glyph: its bitmap's place in a page (empty for blank glyphs such as the space)
  // and its placement relative to the pen, as in GlyphBitmap.
  struct Glyph {
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, top = 0;
    float advance = 0;
  };

  // Blank pixels kept around every glyph so that filtered sampling never reads a neighbour.
  static constexpr int kPadding = 1;

  explicit GlyphAtlas(int pageSide = 1024, int maxPages = 16);

  int pageSide() const { return side_; }
  const std::vector<Page>& pages() const { return pages_; }
  static std::uint64_t Key(int font, int pixelSize, unsigned glyphIndex);

  // The cached glyph; null when it is not cached.
  const Glyph* Find(std::uint64_t key) const;
  // Copies the bitmap into a page and caches it; null (and an error logged once) when it is
  // larger than a page or every page is full.
  const Glyph* Add(std::uint64_t key, const GlyphBitmap& bitmap);

 private:
  struct Shelf {  // a row of the last page
    int y, height, x;
  };
  bool Place(int w, int h, Glyph& glyph);

  int side_;
  int maxPages_;
  std::vector<Page> pages_;
  std::vector<Shelf> shelves_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  int pageBottom_ = 0;  // first row of the last page no shelf uses yet
  bool reportedFull_ = false;
};

}  // namespace engine::text
