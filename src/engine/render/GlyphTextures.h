#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {

namespace text {
class GlyphAtlas;
}

// The glyph atlas's pages as textures for the backends: white, the atlas giving the alpha, rows
// in the atlas's order (so a glyph quad's v, counted down from the page's top row, is the
// texture's v). One texture a page: glyphs added to the page are copied into it in place, their
// rectangles marked changed, so backends update those alone. A page never moves a glyph, so
// draw items already made for the frame stay right.
class GlyphTextures {
 public:
  // The page's texture as the page is now; null for a page the atlas doesn't have.
  const Texture2D* Page(const text::GlyphAtlas& atlas, int page);

 private:
  struct Entry {
    std::size_t copied = 0;  // glyphs of the page in the texture
    std::shared_ptr<Texture2D> texture;
  };
  std::vector<Entry> pages_;
};

}  // namespace engine
