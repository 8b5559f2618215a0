/*
 * Builds sprites from a checked texture rectangle and samples their colours. Create does the
 * checking and turns the fractional pivot into pixels; the constructor stores what it is given, so
 * calling it directly skips both.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include "engine/log/Log.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       Vector2 pivot, float pixelsPerUnit) {
  if (!texture) {
    Log::Error("a sprite needs a texture");
    return nullptr;
  }
  // Written as !(x > 0) so that a NaN width or height is rejected too. Touching the texture's far
  // edge is allowed.
  if (!(rect.width > 0.0f) || !(rect.height > 0.0f) || rect.x < 0.0f || rect.y < 0.0f ||
      rect.xMax() > static_cast<float>(texture->width()) ||
      rect.yMax() > static_cast<float>(texture->height())) {
    Log::Error("sprite rectangle lies outside its texture");
    return nullptr;
  }
  if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit) || !std::isfinite(pivot.x) ||
      !std::isfinite(pivot.y)) {
    Log::Error("sprite pixels per unit must be positive and its pivot finite");
    return nullptr;
  }
  // A pivot of 0.5 on a width of 64 is stored as 32 pixels.
  return std::make_shared<Sprite>(std::move(texture), rect,
                                  Vector2{pivot.x * rect.width, pivot.y * rect.height},
                                  pixelsPerUnit);
}

Sprite::Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivotPixels,
               float pixelsPerUnit)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivotPixels),
      pixelsPerUnit_(pixelsPerUnit) {}

Color Sprite::SampleBilinear(float s, float t) const {
  // NaN fails these comparisons and gives the clear colour.
  if (!(s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f)) return Color::Clear;
  const float w = static_cast<float>(texture_->width());
  const float h = static_cast<float>(texture_->height());
  // Sprite fractions become texture fractions: s = 0.5 in a rectangle at x 32, 64 wide, on a
  // 128-pixel texture gives 64 / 128 = 0.5.
  return texture_->GetPixelBilinear((rect_.x + s * rect_.width) / w,
                                    (rect_.y + t * rect_.height) / h);
}

}  // namespace engine
