#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A rectangle of a texture drawn in the world: `pixelsPerUnit` texture pixels make one world
// unit, and the pivot (pixels from the rectangle's bottom-left corner) sits at the object's
// position.
class Sprite : public Object {
 public:
  // `pivot` is given as a fraction of the rectangle (0.5, 0.5: the centre). Null (error logged)
  // without a texture, with a rectangle not inside the texture or a pixels-per-unit not positive.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                        Vector2 pivot, float pixelsPerUnit = 100);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units (before the object's scale).
  Vector2 size() const { return rect_.size() / pixelsPerUnit_; }

  // Colour at (s, t) across the sprite's rectangle (0..1 each), sampled bilinearly from the
  // texture; transparent outside the rectangle.
  Color SampleBilinear(float s, float t) const;

  Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivotPixels,
         float pixelsPerUnit);

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace engine
