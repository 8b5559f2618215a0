#include "uikit/UIMath.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "uikit/UIWidget.h"

namespace uikit {

std::vector<engine::Transform*> UIMath::ChildList(engine::GameObject& parent, bool activeOnly,
                                                  ChildSorting sorting, const ChildOrder& custom) {
  std::vector<engine::Transform*> list;
  for (const auto& child : parent.children())
    if (!activeOnly || child->activeSelf()) list.push_back(&child->transform());
  ChildOrder order;
  switch (sorting) {
    case ChildSorting::Alphabetic:
      order = [](auto* a, auto* b) { return a->gameObject().name() < b->gameObject().name(); };
      break;
    case ChildSorting::Horizontal:
      order = [](auto* a, auto* b) { return a->localPosition().x < b->localPosition().x; };
      break;
    case ChildSorting::Vertical:
      order = [](auto* a, auto* b) { return a->localPosition().y > b->localPosition().y; };
      break;
    case ChildSorting::Custom:
      order = custom;
      break;
    case ChildSorting::None:
      break;
  }
  if (order) std::stable_sort(list.begin(), list.end(), order);
  return list;
}

namespace {

// Grows [lo, hi] by the corners of the widgets under `go`, in the space of `relativeTo`.
void AddWidgetCorners(const engine::Transform& relativeTo, engine::GameObject& go,
                      bool considerInactive, bool& any, engine::Vector3& lo, engine::Vector3& hi) {
  if (!considerInactive && !go.activeInHierarchy()) return;
  for (const auto& c : go.components()) {
    auto* w = dynamic_cast<UIWidget*>(c.get());
    if (w == nullptr || c->destroyed() || (!considerInactive && !w->enabled())) continue;
    // A widget on the reference object itself needs no change of space.
    const bool own = &go.transform() == &relativeTo;
    for (const auto& corner : own ? w->localCorners() : w->worldCorners()) {
      const engine::Vector3 p = own ? corner : relativeTo.InverseTransformPoint(corner);
      lo = any ? engine::Vector3::Min(lo, p) : p;
      hi = any ? engine::Vector3::Max(hi, p) : p;
      any = true;
    }
  }
  for (const auto& child : go.children())
    AddWidgetCorners(relativeTo, *child, considerInactive, any, lo, hi);
}

}  // namespace

engine::Bounds UIMath::CalculateRelativeWidgetBounds(const engine::Transform& relativeTo,
                                                     const engine::Transform& content,
                                                     bool considerInactive) {
  bool any = false;
  engine::Vector3 lo;
  engine::Vector3 hi;
  AddWidgetCorners(relativeTo, content.gameObject(), considerInactive, any, lo, hi);
  engine::Bounds b;
  if (any) b.SetMinMax(lo, hi);
  return b;
}

engine::Vector2 UIMath::ConstrainRect(engine::Vector2 min, engine::Vector2 max,
                                      engine::Vector2 areaMin, engine::Vector2 areaMax) {
  engine::Vector2 offset;
  const float contentX = max.x - min.x;
  const float contentY = max.y - min.y;
  const float areaX = areaMax.x - areaMin.x;
  const float areaY = areaMax.y - areaMin.y;
  if (contentX > areaX) {
    const float diff = contentX - areaX;
    areaMin.x -= diff;
    areaMax.x += diff;
  }
  if (contentY > areaY) {
    const float diff = contentY - areaY;
    areaMin.y -= diff;
    areaMax.y += diff;
  }
  if (min.x < areaMin.x) offset.x += areaMin.x - min.x;
  if (max.x > areaMax.x) offset.x -= max.x - areaMax.x;
  if (min.y < areaMin.y) offset.y += areaMin.y - min.y;
  if (max.y > areaMax.y) offset.y -= max.y - areaMax.y;
  return offset;
}

float UIMath::SpringLerp(float strength, float deltaTime) {
  if (!(deltaTime > 0.0f)) return 0.0f;
  if (deltaTime > 1.0f) deltaTime = 1.0f;
  const int ms = static_cast<int>(std::lround(deltaTime * 1000.0f));
  const float step = 0.001f * strength;
  float cumulative = 0.0f;
  for (int i = 0; i < ms; ++i) cumulative += (1.0f - cumulative) * std::clamp(step, 0.0f, 1.0f);
  return cumulative;
}

UIMath::TableLayout UIMath::LayoutTable(const std::vector<engine::Transform*>& items, int columns,
                                        bool down, engine::Vector2 padding,
                                        bool considerInactive, bool center) {
  const std::size_t count = items.size();
  const std::size_t cols =
      columns > 0 ? static_cast<std::size_t>(columns) : std::max<std::size_t>(count, 1);
  const std::size_t rows = columns > 0 ? count / cols + 1 : 1;
  std::vector<engine::Bounds> cell(count);
  std::vector<engine::Bounds> colBounds(cols);
  TableLayout out;
  out.rows.resize(rows);
  std::size_t x = 0;
  std::size_t y = 0;
  auto advance = [&] {
    if (++x >= cols && columns > 0) {
      x = 0;
      ++y;
      return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < count; ++i) {
    engine::Transform* t = items[i];
    if (center) t->setLocalPosition({1, 1, 1});
    engine::Bounds b = CalculateRelativeWidgetBounds(*t, *t, considerInactive);
    const engine::Vector3 s = t->localScale();
    b.SetMinMax(engine::Vector3::Scale(b.min(), s), engine::Vector3::Scale(b.max(), s));
    cell[i] = b;
    colBounds[x].Encapsulate(b);
    out.rows[y].Encapsulate(b);
    advance();
  }
  x = 0;
  y = 0;
  float xOffset = 0;
  float yOffset = 0;
  for (std::size_t i = 0; i < count; ++i) {
    engine::Transform* t = items[i];
    const engine::Bounds& b = cell[i];
    const engine::Bounds& c = colBounds[x];
    const engine::Bounds& r = out.rows[y];
    engine::Vector3 pos = t->localPosition();
    pos.x = center ? xOffset - b.center.x
                   : xOffset + b.extents.x - b.center.x + (b.min().x - c.min().x) + padding.x;
    if (down)
      pos.y = -yOffset - b.extents.y - b.center.y + ((b.size().y - r.size().y) * 0.5f - padding.y);
    else
      pos.y = yOffset + (b.extents.y - b.center.y) - ((b.size().y - r.size().y) * 0.5f - padding.y);
    t->setLocalPosition(pos);
    xOffset += c.size().x + padding.x * 2;
    if (advance()) {
      xOffset = 0;
      yOffset += r.size().y + padding.y * 2;
    }
  }
  out.lastRowWidth = xOffset;
  return out;
}

}  // namespace uikit
