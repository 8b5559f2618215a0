/*
 * Caches rendered glyphs by a packed key and copies their bitmaps into square alpha pages. Find()
 * only looks a key up; Add() reserves a padded cell through Place(), copies the pixels inside the
 * padding and records the change on the page. Only the last page takes new glyphs, so the shelves
 * and pageBottom_ describe that page alone.
 */
#include "engine/render/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/log/Log.h"

namespace engine::text {

GlyphAtlas::GlyphAtlas(int pageSide, int maxPages)
    : side_(std::max(pageSide, 16)), maxPages_(std::max(maxPages, 1)) {}

// The font takes the top 16 bits, the size the next 16 and the glyph index the low 32: font 1 at
// 16 pixels with index 5 gives 0x0001001000000005.
std::uint64_t GlyphAtlas::Key(int font, int pixelSize, unsigned glyphIndex) {
  return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(font)) << 48) |
         (static_cast<std::uint64_t>(static_cast<std::uint16_t>(pixelSize)) << 32) | glyphIndex;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(std::uint64_t key) const {
  const auto it = glyphs_.find(key);
  return it == glyphs_.end() ? nullptr : &it->second;
}

// Shelf packing: a glyph goes on the first shelf of the last page that is tall enough (but not
// much taller) and has room; otherwise a new shelf opens below, or on a new page.
bool GlyphAtlas::Place(int w, int h, Glyph& glyph) {
  const int page = static_cast<int>(pages_.size()) - 1;
  for (Shelf& shelf : shelves_) {
    // A shelf 20 rows high takes cells of 15 to 20 rows; lower ones would waste too much of it.
    if (h > shelf.height || h * 4 < shelf.height * 3) continue;
    if (shelf.x + w > side_) continue;
    glyph.page = page;
    glyph.x = shelf.x;
    glyph.y = shelf.y;
    shelf.x += w;
    return true;
  }
  if (page >= 0 && pageBottom_ + h <= side_) {
    shelves_.push_back({pageBottom_, h, w});
    glyph.page = page;
    glyph.x = 0;
    glyph.y = pageBottom_;
    pageBottom_ += h;
    return true;
  }
  if (static_cast<int>(pages_.size()) >= maxPages_) return false;
  Page fresh;
  fresh.alpha.assign(static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_), 0);
  pages_.push_back(std::move(fresh));
  shelves_.clear();  // the full page's shelves take nothing more
  pageBottom_ = 0;
  // Goes one level deep: the new page is empty and Add() has refused cells larger than a page, so
  // a shelf opens at once.
  return Place(w, h, glyph);
}

const GlyphAtlas::Glyph* GlyphAtlas::Add(std::uint64_t key, const GlyphBitmap& bitmap) {
  Glyph glyph;
  glyph.left = bitmap.left;
  glyph.top = bitmap.top;
  glyph.advance = bitmap.advance;
  // Blank glyphs skip the pages and are cached for their advance alone.
  if (bitmap.width > 0 && bitmap.height > 0) {
    const int w = bitmap.width + 2 * kPadding;
    const int h = bitmap.height + 2 * kPadding;
    if (w > side_ || h > side_ || !Place(w, h, glyph)) {
      if (!reportedFull_)
        Log::Error("the glyph atlas is full: further characters are not drawn");
      reportedFull_ = true;
      return nullptr;
    }
    glyph.x += kPadding;
    glyph.y += kPadding;
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    Page& page = pages_[static_cast<std::size_t>(glyph.page)];
    for (int row = 0; row < bitmap.height; ++row)
      std::memcpy(page.alpha.data() + static_cast<std::size_t>(glyph.y + row) * side_ + glyph.x,
                  bitmap.pixels.data() + static_cast<std::size_t>(row) * bitmap.width,
                  static_cast<std::size_t>(bitmap.width));
    page.drawn.push_back({glyph.x, glyph.y, glyph.width, glyph.height});
    ++page.version;
  }
  // Map nodes stay put when the table grows, so the returned pointer outlives later additions.
  return &glyphs_.insert_or_assign(key, glyph).first->second;
}

}  // namespace engine::text
