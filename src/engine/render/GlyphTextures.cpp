/*
 * Turns atlas pages into RGBA textures on demand, keeping one per page and rebuilding it only when
 * the page's version differs.
 */
#include "engine/render/GlyphTextures.h"

#include "engine/render/text/GlyphAtlas.h"

namespace engine {

const Texture2D* GlyphTextures::Page(const text::GlyphAtlas& atlas, int page) {
  if (page < 0 || static_cast<std::size_t>(page) >= atlas.pages().size()) return nullptr;
  if (pages_.size() <= static_cast<std::size_t>(page)) pages_.resize(page + 1);
  Entry& entry = pages_[static_cast<std::size_t>(page)];
  const text::GlyphAtlas::Page& source = atlas.pages()[static_cast<std::size_t>(page)];
  // The texture check covers a new entry, whose version 0 could equal the page's.
  if (entry.texture && entry.version == source.version) return entry.texture.get();
  const int side = atlas.pageSide();
  // Starting all bytes at 255 makes the colour white; the loop then overwrites just the alpha
  // bytes.
  std::vector<std::uint8_t> rgba(source.alpha.size() * 4, 255);
  for (std::size_t i = 0; i < source.alpha.size(); ++i) rgba[i * 4 + 3] = source.alpha[i];
  if (entry.texture) retired_.push_back(std::move(entry.texture));
  entry.texture = std::make_shared<Texture2D>(side, side, Texture2D::Format::RGBA32, std::move(rgba));
  entry.version = source.version;
  return entry.texture.get();
}

}  // namespace engine
