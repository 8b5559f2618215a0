#include "uikit/UISprite.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "engine/math/MathUtil.h"
#include "uikit/UIGeometry.h"

namespace uikit {

void UISprite::OnFill(UIGeometry& geometry) const {
  const auto c = localCorners();
  const float fill = engine::MathUtil::Clamp01(fillAmount);
  if (fill <= 0.0f) return;
  float x0 = c[0].x;
  float y0 = c[0].y;
  float x1 = c[2].x;
  float y1 = c[2].y;
  const float xFill = x0 + (x1 - x0) * fill;
  if (!sprite) {
    geometry.AddRect(x0, y0, xFill, y1, 0, 0, 0, 0, color);
    return;
  }
  geometry.texture = sprite->texture().get();
  const engine::Rect& r = sprite->rect();
  const float tw = static_cast<float>(sprite->texture()->width());
  const float th = static_cast<float>(sprite->texture()->height());
  // Slices along each axis: positions and texture pixels of the cuts.
  const float bl = std::min(border.x, (x1 - x0) * 0.5f);
  const float br = std::min(border.z, (x1 - x0) * 0.5f);
  const float bb = std::min(border.y, (y1 - y0) * 0.5f);
  const float bt = std::min(border.w, (y1 - y0) * 0.5f);
  const float xs[4] = {x0, x0 + bl, x1 - br, x1};
  const float us[4] = {r.x, r.x + border.x, r.xMax() - border.z, r.xMax()};
  const float ys[4] = {y0, y0 + bb, y1 - bt, y1};
  const float vs[4] = {r.y, r.y + border.y, r.yMax() - border.w, r.yMax()};
  for (int j = 0; j < 3; ++j) {
    if (ys[j + 1] <= ys[j]) continue;
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || xs[i] >= xFill) continue;
      // The fill cuts the slice it ends in, and its texture with it.
      const float xe = std::min(xs[i + 1], xFill);
      const float ue = us[i] + (us[i + 1] - us[i]) * (xe - xs[i]) / (xs[i + 1] - xs[i]);
      geometry.AddRect(xs[i], ys[j], xe, ys[j + 1], us[i] / tw, vs[j] / th, ue / tw,
                       vs[j + 1] / th, color);
    }
  }
}

std::uint64_t UISprite::fillKey() const {
  std::uint64_t key = std::hash<const void*>()(sprite.get());
  for (const float f : {fillAmount, border.x, border.y, border.z, border.w})
    key = key * 1000003u ^ std::bit_cast<std::uint32_t>(f);
  return key;
}

}  // namespace uikit
