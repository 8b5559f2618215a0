/*
 * Adds up the heights and gaps, then walks down from half that total above the origin, placing
 * each widget by its centre.
 */
#include "ui/CommonVerticalGrid.h"

#include "engine/scene/Transform.h"
#include "ui/GridChildren.h"

namespace ui {

void CommonVerticalGrid::Update() {
  if (!running) return;
  running = false;
  Reposition();
}

void CommonVerticalGrid::Reposition() {
  const auto widgets = GridChildren(transform());
  if (widgets.empty()) return;
  int sum = 0;
  for (const auto* w : widgets) sum += w->height;
  const float n = static_cast<float>(widgets.size());
  // Heights 40 and 20 with padding 10 make 70, so s starts at 35 and the centres land at 15 and
  // -25.
  float s = (static_cast<float>(sum) + padding * (n - 1)) * 0.5f;
  for (auto* w : widgets) {
    const float half = static_cast<float>(w->height / 2);
    engine::Transform& t = w->transform();
    t.setLocalPosition({0, s - half, t.localPosition().z});
    s -= half + padding + half;
  }
}

}  // namespace ui
