/*
 * Blends laid-out text into an image in memory, where a test can read pixels with At or save the
 * picture with WritePng. The constructor fills the background, and later Draw calls go over what
 * is already there, in call order. Glyphs are copied one atlas texel to one pixel, without scaling
 * or filtering.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/text/GlyphAtlas.h"
#include "engine/render/text/TextLayout.h"

namespace testsupport {

// A plain RGBA image that text layouts are drawn into, for looking at text without a renderer:
// each quad's atlas alpha, times its colour's alpha, blends its colour over the pixels.
class TextCanvas {
 public:
  TextCanvas(int width, int height, engine::Color32 background = {255, 255, 255, 255})
      : width_(width), height_(height) {
    image_.width = width;
    image_.height = height;
    std::vector<std::uint8_t>& rgba = image_.rgba;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = background.r;
      rgba[i + 1] = background.g;
      rgba[i + 2] = background.b;
      rgba[i + 3] = background.a;
    }
  }

  // Draws the layout with its box's top-left corner at (left, top).
  void Draw(const engine::text::TextLayout& layout, const engine::text::GlyphAtlas& atlas,
            int left, int top) {
    const int side = atlas.pageSide();
    for (const engine::text::GlyphQuad& q : layout.quads) {
      const auto& page = atlas.pages()[static_cast<std::size_t>(q.page)].alpha;
      // u0 and v0 are fractions of the page side. Adding 0.5 before the cut rounds to the nearest
      // texel, so 36.999 gives 37 and not 36.
      const int ax = static_cast<int>(q.u0 * side + 0.5f);
      const int ay = static_cast<int>(q.v0 * side + 0.5f);
      const int w = static_cast<int>(q.x1 - q.x0), h = static_cast<int>(q.y1 - q.y0);
      const engine::Color32 c = engine::Color32::FromColor(q.color);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const int px = left + static_cast<int>(q.x0) + x, py = top + static_cast<int>(q.y0) + y;
          // Clipping is done per pixel, so a layout may hang over any edge of the canvas.
          if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
          // For example, atlas alpha 128 with colour alpha 128 gives 128 * 128 / 255 = 64; black
          // at 64 over white then leaves 255 * 191 / 255 = 191.
          const int a = page[static_cast<std::size_t>(ay + y) * side + ax + x] * c.a / 255;
          std::uint8_t* d = &image_.rgba[(static_cast<std::size_t>(py) * width_ + px) * 4];
          d[0] = static_cast<std::uint8_t>((c.r * a + d[0] * (255 - a)) / 255);
          d[1] = static_cast<std::uint8_t>((c.g * a + d[1] * (255 - a)) / 255);
          // The fourth byte isn't touched, so the image keeps the background's alpha.
          d[2] = static_cast<std::uint8_t>((c.b * a + d[2] * (255 - a)) / 255);
        }
    }
  }

  int width() const { return width_; }
  int height() const { return height_; }
  // The caller keeps x and y inside the canvas; unlike Draw, this doesn't clip.
  engine::Color32 At(int x, int y) const {
    const std::uint8_t* p = &image_.rgba[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  bool WritePng(const std::string& path) const {
    std::string error;
    return engine::WritePng(path, image_, error);
  }

 private:
  int width_, height_;
  engine::Image image_;
};

}  // namespace testsupport
