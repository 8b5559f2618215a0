/*
 * Mirrors glyph atlas pages into RGBA textures, made when a page is first asked for and topped up
 * on later calls. Each entry counts how many of the page's drawn rectangles it has copied, so a
 * call with nothing new returns at once.
 */
#include "engine/render/GlyphTextures.h"

#include "engine/render/text/GlyphAtlas.h"

namespace engine {

const Texture2D* GlyphTextures::Page(const text::GlyphAtlas& atlas, int page) {
  if (page < 0 || static_cast<std::size_t>(page) >= atlas.pages().size()) return nullptr;
  if (pages_.size() <= static_cast<std::size_t>(page)) pages_.resize(page + 1);
  Entry& entry = pages_[static_cast<std::size_t>(page)];
  const text::GlyphAtlas::Page& source = atlas.pages()[static_cast<std::size_t>(page)];
  const int side = atlas.pageSide();
  if (!entry.texture) {
    // Every byte starts at 255, so only the alpha, the fourth byte of each pixel, needs writing.
    std::vector<std::uint8_t> rgba(source.alpha.size() * 4, 255);
    for (std::size_t i = 0; i < source.alpha.size(); ++i) rgba[i * 4 + 3] = source.alpha[i];
    entry.texture =
        std::make_shared<Texture2D>(side, side, Texture2D::Format::RGBA32, std::move(rgba));
    entry.copied = source.drawn.size();
    return entry.texture.get();
  }
  if (entry.copied == source.drawn.size()) return entry.texture.get();
  std::uint8_t* rgba = entry.texture->mutablePixels().data();
  PixelRect changed;
  // Resumes at the first rectangle not yet copied; their union is reported as one change.
  for (; entry.copied < source.drawn.size(); ++entry.copied) {
    const PixelRect& r = source.drawn[entry.copied];
    for (int y = r.y; y < r.y + r.height; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(side);
      for (int x = r.x; x < r.x + r.width; ++x) rgba[(row + x) * 4 + 3] = source.alpha[row + x];
    }
    changed = changed.Union(r);
  }
  entry.texture->MarkChanged(changed);
  return entry.texture.get();
}

}  // namespace engine
