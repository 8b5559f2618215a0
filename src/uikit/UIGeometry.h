#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Texture2D;
}

namespace uikit {

struct UIVertex {
  engine::Vector3 position;
  float u = 0;
  float v = 0;
  engine::Color color = engine::Color::White;
};

// What a widget shows: quads (four vertices each, going round) of one texture, none for flat
// colour, or of the glyph atlas pages listed per quad (text). Widgets fill it in their own space
// with their own colour; their panel keeps it in the panel's space.
struct UIGeometry {
  const engine::Texture2D* texture = nullptr;
  std::vector<UIVertex> vertices;
  std::vector<int> fontPages;  // per quad when not empty: the glyph atlas page it samples

  void Clear() {
    texture = nullptr;
    vertices.clear();
    fontPages.clear();
  }
  // An axis-aligned quad from (x0, y0) to (x1, y1) with texture coordinates (u0, v0)-(u1, v1).
  void AddRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
               const engine::Color& color);
};

}  // namespace uikit
