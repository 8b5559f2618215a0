#pragma once

namespace engine {

// A rectangle of whole pixels: of a target (origin top-left) or of a texture's stored rows.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  // The smallest rectangle holding both (an empty one adds nothing).
  PixelRect Union(const PixelRect& other) const;
  bool operator==(const PixelRect&) const = default;
};

}  // namespace engine
