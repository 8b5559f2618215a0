/*
 * Places active child widgets side by side, at once or on the next Update after a request.
 */
#include "ui/CommonHorizontalGrid.h"

#include "engine/scene/Transform.h"
#include "ui/GridChildren.h"

namespace ui {

void CommonHorizontalGrid::Update() {
  if (!running) return;
  // Cleared first, so one request gives one layout.
  running = false;
  Reposition();
}

void CommonHorizontalGrid::Reposition() {
  const auto widgets = GridChildren(transform());
  if (widgets.empty()) return;
  int sum = 0;
  for (const auto* w : widgets) sum += w->width;
  const float n = static_cast<float>(widgets.size());
  // Centred widths 100 and 50 with padding 10 start at -80, which puts the widgets at -30 and 55.
  float s = alignment == uikit::UILabel::Alignment::Left
                ? -static_cast<float>(widgets.back()->width) * 0.5f
                : -(static_cast<float>(sum) + padding * (n - 1)) * 0.5f;
  for (auto* w : widgets) {
    const float half = static_cast<float>(w->width / 2);
    engine::Transform& t = w->transform();
    t.setLocalPosition({s + half, 0, t.localPosition().z});
    s += half + padding + half;
  }
}

}  // namespace ui
