/*
 * Merges pixel rectangles by their outer edges, returning early for empty ones so that their
 * position can't stretch the result.
 */
#include "engine/render/PixelRect.h"

#include <algorithm>

namespace engine {

PixelRect PixelRect::Union(const PixelRect& other) const {
  if (other.empty()) return *this;
  if (empty()) return other;
  const int x0 = std::min(x, other.x);
  const int y0 = std::min(y, other.y);
  const int x1 = std::max(x + width, other.x + other.width);
  const int y1 = std::max(y + height, other.y + other.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
