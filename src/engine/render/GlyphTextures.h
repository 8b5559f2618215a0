#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {

namespace text {
class GlyphAtlas;
}

// The glyph atlas's pages as textures for the backends: white, the atlas giving the alpha, rows
// in the atlas's order (so a glyph quad's v, counted down from the page's top row, is the
// texture's v). A page's texture is made again when the page's version has moved; the one it
// replaces lives on until the next frame starts, as draw lists of this frame may point to it.
class GlyphTextures {
 public:
  // Called as a frame starts drawing: textures replaced in the frame before go.
  void BeginFrame() { retired_.clear(); }
  // The page's texture as the page is now; null for a page the atlas doesn't have.
  const Texture2D* Page(const text::GlyphAtlas& atlas, int page);

 private:
  struct Entry {
    std::uint64_t version = 0;
    std::shared_ptr<Texture2D> texture;
  };
  std::vector<Entry> pages_;
  std::vector<std::shared_ptr<Texture2D>> retired_;
};

}  // namespace engine
