/*
 * Builds a sprite's geometry as up to nine slices, cut off at the fill's right edge. The drawn
 * sprite and border are picked first, from the atlas or the fields, and positions and texture
 * pixels are then cut in parallel along each axis. The fill key sums up the same inputs, so the
 * panel can tell when to build the geometry again.
 */
#include "uikit/UISprite.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "engine/math/MathUtil.h"
#include "uikit/UIGeometry.h"

namespace uikit {

std::pair<std::shared_ptr<engine::Sprite>, engine::Vector4> UISprite::Drawn() const {
  if (atlas) {
    if (const engine::AtlasAsset::Entry* entry = atlas->Find(spriteName))
      return {atlas->GetSprite(spriteName), entry->border};
  }
  return {sprite, border};
}

void UISprite::OnFill(UIGeometry& geometry) const {
  const auto c = localCorners();
  const float fill = engine::MathUtil::Clamp01(fillAmount);
  if (fill <= 0.0f) return;
  float x0 = c[0].x;
  float y0 = c[0].y;
  float x1 = c[2].x;
  float y1 = c[2].y;
  // Measured over the whole widget and not per slice, so a fill of 0.5 ends in the middle whatever
  // the borders are.
  const float xFill = x0 + (x1 - x0) * fill;
  const auto [drawn, cut] = Drawn();
  if (!drawn) {
    geometry.AddRect(x0, y0, xFill, y1, 0, 0, 0, 0, color);
    return;
  }
  geometry.texture = drawn->texture().get();
  const engine::Rect& r = drawn->rect();
  const float tw = static_cast<float>(drawn->texture()->width());
  const float th = static_cast<float>(drawn->texture()->height());
  // Slices along each axis: positions and texture pixels of the cuts.
  const float bl = std::min(cut.x, (x1 - x0) * 0.5f);
  // Borders may take at most half the widget each, so they meet but do not cross: two of 20 in a
  // width of 30 become 15.
  const float br = std::min(cut.z, (x1 - x0) * 0.5f);
  const float bb = std::min(cut.y, (y1 - y0) * 0.5f);
  const float bt = std::min(cut.w, (y1 - y0) * 0.5f);
  const float xs[4] = {x0, x0 + bl, x1 - br, x1};
  const float us[4] = {r.x, r.x + cut.x, r.xMax() - cut.z, r.xMax()};
  const float ys[4] = {y0, y0 + bb, y1 - bt, y1};
  const float vs[4] = {r.y, r.y + cut.y, r.yMax() - cut.w, r.yMax()};
  for (int j = 0; j < 3; ++j) {
    // Empty slices are skipped, so a sprite without a border is a single rectangle. The same test
    // on x keeps the division below from being by zero.
    if (ys[j + 1] <= ys[j]) continue;
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || xs[i] >= xFill) continue;
      // The fill cuts the slice it ends in, and its texture with it.
      const float xe = std::min(xs[i + 1], xFill);
      // A slice 100 wide that is cut at 25 shows the first quarter of its texture span,
      // unsqueezed.
      const float ue = us[i] + (us[i + 1] - us[i]) * (xe - xs[i]) / (xs[i + 1] - xs[i]);
      geometry.AddRect(xs[i], ys[j], xe, ys[j + 1], us[i] / tw, vs[j] / th, ue / tw,
                       vs[j + 1] / th, color);
    }
  }
}

// Colour, size and pivot are left out because the panel's WidgetState compares them itself.
std::uint64_t UISprite::fillKey() const {
  std::uint64_t key = std::hash<const void*>()(sprite.get()) ^
                      std::hash<const void*>()(atlas.get()) * 31u;
  if (atlas) key = key * 1000003u ^ std::hash<std::string>()(spriteName);
  for (const float f : {fillAmount, border.x, border.y, border.z, border.w})
    key = key * 1000003u ^ std::bit_cast<std::uint32_t>(f);
  return key;
}

}  // namespace uikit
