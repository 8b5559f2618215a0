#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// Axis-aligned rectangle from its minimum corner (x, y) and its size. A rectangle with a
// negative width or height contains no point and overlaps nothing.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  constexpr bool operator==(const Rect&) const = default;

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 size() const { return {width, height}; }

  // Minimum edges inside, maximum edges outside, so that rectangles tiling a plane never both
  // claim a point on their shared edge.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
  // True when the two share an area; touching edges do not overlap.
  constexpr bool Overlaps(const Rect& o) const {
    return width >= 0.0f && height >= 0.0f && o.width >= 0.0f && o.height >= 0.0f &&
           o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
};

}  // namespace engine
