/*
 * Measures widgets and places things by the result: child lists in a chosen order, the box around
 * a subtree's widgets, the offset that keeps a rectangle in an area, the progress of a spring, and
 * a table layout. Bounds and table items share the same corner gathering, which treats the
 * reference object apart from objects that need a change of space. The table layout runs in two
 * passes, measuring every item before it places the first one in its cell. It keeps its widget
 * search in the caller's TableLayout, so passing the same one again can skip that search.
 */
#include "uikit/UIMath.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/FastCast.h"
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
  // An empty function means no sorting: None sets none, and Custom may be given an empty one,
  // which would throw when called.
  if (order) std::stable_sort(list.begin(), list.end(), order);
  return list;
}

namespace {

// The corners gathered so far: their least and greatest coordinates.
struct CornerBox {
  // The corners count only once `any` is set: the first point replaces them, so the box does not
  // stretch to the origin.
  engine::Vector3 lo;
  engine::Vector3 hi;
  bool any = false;

  void Add(const engine::Vector3& p) {
    lo = any ? engine::Vector3::Min(lo, p) : p;
    hi = any ? engine::Vector3::Max(hi, p) : p;
    any = true;
  }
};

// The component as a widget that counts for bounds, or null.
inline UIWidget* CountedWidget(engine::Component* c, bool considerInactive) {
  auto* w = engine::FastCast<UIWidget>(c);
  // A destroyed component is left out even with considerInactive, which waives only the enabled
  // check.
  if (w == nullptr || c->destroyed() || (!considerInactive && !w->enabled())) return nullptr;
  return w;
}

// Grows the rectangle (x0, y0)-(x1, y1) by a widget on the reference object itself: such a
// widget needs no change of space and spans the rectangle from its lower-left to its
// upper-right corner (z 0). Plain numbers, always inlined: a layout measuring its items keeps
// them in registers (a box read back from memory stalls on every item).
[[gnu::always_inline]] inline void AddOwnWidget(const UIWidget& w, bool& any, float& x0,
                                                float& y0, float& x1, float& y1) {
  // Corners 0 and 2 lie diagonally opposite, so they are enough here; min and max sort them
  // whichever way round they come.
  const auto corners = w.localCorners();
  const float left = std::min(corners[0].x, corners[2].x);
  const float bottom = std::min(corners[0].y, corners[2].y);
  const float right = std::max(corners[0].x, corners[2].x);
  const float top = std::max(corners[0].y, corners[2].y);
  x0 = any ? std::min(x0, left) : left;
  y0 = any ? std::min(y0, bottom) : bottom;
  x1 = any ? std::max(x1, right) : right;
  y1 = any ? std::max(y1, top) : top;
  any = true;
}

// Grows `box` by the corners of the widgets under `go`, in the space of `relativeTo`.
void AddWidgetCorners(const engine::Transform& relativeTo, engine::GameObject& go,
                      bool considerInactive, CornerBox& box) {
  // Returning here skips the children as well, since nothing under an inactive object is active in
  // the hierarchy.
  if (!considerInactive && !go.activeInHierarchy()) return;
  if (&go.transform() == &relativeTo) {
    bool any = false;
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
    for (const auto& c : go.components())
      if (const UIWidget* w = CountedWidget(c.get(), considerInactive))
        AddOwnWidget(*w, any, x0, y0, x1, y1);
    // When no widget counted, the zeros are not a measurement, and adding them would pull the
    // origin into the box.
    if (any) {
      box.Add({x0, y0, 0});
      box.Add({x1, y1, 0});
    }
  } else {
    // Each corner goes through world space, because after a rotation between the two spaces any of
    // the four can be the outermost.
    for (const auto& c : go.components())
      if (const UIWidget* w = CountedWidget(c.get(), considerInactive))
        for (const auto& corner : w->worldCorners())
          box.Add(relativeTo.InverseTransformPoint(corner));
  }
  for (const auto& child : go.children())
    AddWidgetCorners(relativeTo, *child, considerInactive, box);
}

// A table item's measure: the box of the widgets under it in its own space, times its scale.
void MeasureItemTree(engine::Transform& item, bool considerInactive, engine::Vector3& lo,
                     engine::Vector3& hi) {
  CornerBox box;
  AddWidgetCorners(item, item.gameObject(), considerInactive, box);
  // The box is in the item's own space, where its scale does not show, so the scale is applied
  // here. The item's rotation stays out of the measure.
  const engine::Vector3& s = item.localScale();
  lo = engine::Vector3::Scale(box.lo, s);
  hi = engine::Vector3::Scale(box.hi, s);
}

// The same for an item whose widgets are all on its own object, the common case, in registers;
// `widgets` are those on the item (enabled or not).
[[gnu::always_inline]] inline void MeasureItem(engine::Transform& item, bool considerInactive,
                                               const UIWidget* const* widgets,
                                               const UIWidget* const* widgetsEnd,
                                               engine::Vector3& lo, engine::Vector3& hi) {
  engine::GameObject& go = item.gameObject();
  // `widgets` covers the item's own object only, so an item with children needs the walk through
  // its subtree.
  if (!go.children().empty()) {
    MeasureItemTree(item, considerInactive, lo, hi);
    return;
  }
  bool any = false;
  float x0 = 0;
  float y0 = 0;
  float x1 = 0;
  float y1 = 0;
  if (considerInactive || go.activeInHierarchy())
    for (; widgets != widgetsEnd; ++widgets)
      if (considerInactive || (*widgets)->enabled()) AddOwnWidget(**widgets, any, x0, y0, x1, y1);
  const engine::Vector3& s = item.localScale();
  lo = {x0 * s.x, y0 * s.y, 0 * s.z};
  hi = {x1 * s.x, y1 * s.y, 0 * s.z};
}

// Finds the widgets on each item's own object again unless the items and the hierarchy are
// those of the last search.
void FindItemWidgets(const std::vector<engine::Transform*>& items,
                     UIMath::TableLayout& out) {
  // An empty list has no engine to ask and uses 0. The early return may then leave widgetStart
  // empty, which is fine because LayoutTable reads it only inside its loop over the items.
  const std::uint64_t version = items.empty() ? 0 : items.front()->engine().hierarchyVersion();
  if (version == out.measuredVersion && items == out.measuredItems) return;
  out.measuredVersion = version;
  out.measuredItems = items;
  out.widgetStart.clear();
  out.widgets.clear();
  for (engine::Transform* t : items) {
    // Items with 2, 0 and 1 widgets give the starts 0, 2, 2 and the final end 3, so item i owns
    // the range from start i up to start i + 1.
    out.widgetStart.push_back(static_cast<std::uint32_t>(out.widgets.size()));
    // Disabled widgets are listed too: MeasureItem checks enabled() at each layout, so the list
    // does not depend on that state.
    for (const auto& c : t->gameObject().components())
      if (auto* w = engine::FastCast<UIWidget>(c.get()); w != nullptr && !c->destroyed())
        out.widgets.push_back(w);
  }
  out.widgetStart.push_back(static_cast<std::uint32_t>(out.widgets.size()));
}

}  // namespace

engine::Bounds UIMath::CalculateRelativeWidgetBounds(const engine::Transform& relativeTo,
                                                     const engine::Transform& content,
                                                     bool considerInactive) {
  CornerBox box;
  AddWidgetCorners(relativeTo, content.gameObject(), considerInactive, box);
  engine::Bounds b;
  if (box.any) b.SetMinMax(box.lo, box.hi);
  return b;
}

engine::Vector2 UIMath::ConstrainRect(engine::Vector2 min, engine::Vector2 max,
                                      engine::Vector2 areaMin, engine::Vector2 areaMax) {
  engine::Vector2 offset;
  const float contentX = max.x - min.x;
  const float contentY = max.y - min.y;
  const float areaX = areaMax.x - areaMin.x;
  const float areaY = areaMax.y - areaMin.y;
  // The area grows by the whole excess on both sides, which lets the content slide but not uncover
  // the area. Content 20..170 over an area 0..100 has an excess of 50, so the area becomes
  // -50..150 and the offset is -20, giving 0..150.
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
  // By now the area is at least as large as the content, so at most one of the two corrections per
  // axis applies.
  if (min.x < areaMin.x) offset.x += areaMin.x - min.x;
  if (max.x > areaMax.x) offset.x -= max.x - areaMax.x;
  if (min.y < areaMin.y) offset.y += areaMin.y - min.y;
  if (max.y > areaMax.y) offset.y -= max.y - areaMax.y;
  return offset;
}

float UIMath::SpringLerp(float strength, float deltaTime) {
  // Written as a negation so that a NaN time gives 0 as well.
  if (!(deltaTime > 0.0f)) return 0.0f;
  if (deltaTime > 1.0f) deltaTime = 1.0f;
  // Rounds to whole milliseconds: a time under half a millisecond takes no step and gives 0. The
  // cap above limits the loop to 1000 steps.
  const int ms = static_cast<int>(std::lround(deltaTime * 1000.0f));
  const float step = 0.001f * strength;
  float cumulative = 0.0f;
  // Each step closes the same fraction of the gap that is left. Strength 10 over 0.016 s takes 16
  // steps of 0.01 and gives 1 - 0.99^16, about 0.149. The clamp keeps the result within 0..1 for
  // any strength.
  for (int i = 0; i < ms; ++i) cumulative += (1.0f - cumulative) * std::clamp(step, 0.0f, 1.0f);
  return cumulative;
}

void UIMath::LayoutTable(const std::vector<engine::Transform*>& items, int columns, bool down,
                         engine::Vector2 padding, bool considerInactive, bool center,
                         TableLayout& out) {
  using Span = TableLayout::Span;
  const std::size_t count = items.size();
  const std::size_t cols =
      columns > 0 ? static_cast<std::size_t>(columns) : std::max<std::size_t>(count, 1);
  // Six items in 3 columns give 3 rows, the last one empty; seven also give 3, the last holding
  // one item.
  const std::size_t rows = columns > 0 ? count / cols + 1 : 1;
  // Columns and rows start as empty boxes at the origin, so growing them includes the origin.
  std::vector<Span>& cell = out.cells;
  std::vector<Span>& col = out.columnSpans;
  std::vector<Span>& row = out.rowSpans;
  cell.resize(count);
  col.resize(cols);
  row.resize(rows);
  std::fill(col.begin(), col.end(), Span());
  std::fill(row.begin(), row.end(), Span());
  std::size_t x = 0;
  std::size_t y = 0;
  // Both passes step through the cells with this, so x and y must be reset between them. It
  // returns true when a row has just been filled.
  auto advance = [&] {
    if (++x >= cols && columns > 0) {
      x = 0;
      ++y;
      return true;
    }
    return false;
  };
  FindItemWidgets(items, out);
  const UIWidget* const* widgets = out.widgets.data();
  for (std::size_t i = 0; i < count; ++i) {
    engine::Transform* t = items[i];
    // The item keeps z = 1 from here, since the second pass reads z back from its position.
    if (center) t->setLocalPosition({1, 1, 1});
    engine::Vector3 lo;
    engine::Vector3 hi;
    MeasureItem(*t, considerInactive, widgets + out.widgetStart[i],
                widgets + out.widgetStart[i + 1], lo, hi);
    cell[i] = {lo, hi};
    col[x] = {engine::Vector3::Min(col[x].lo, lo), engine::Vector3::Max(col[x].hi, hi)};
    row[y] = {engine::Vector3::Min(row[y].lo, lo), engine::Vector3::Max(row[y].hi, hi)};
    advance();
  }
  // Placing needs a second pass: a later row can still widen a column, which shifts the columns to
  // its right.
  x = 0;
  y = 0;
  float xOffset = 0;
  float yOffset = 0;
  for (std::size_t i = 0; i < count; ++i) {
    engine::Transform* t = items[i];
    const Span& b = cell[i];
    const float halfX = (b.hi.x - b.lo.x) * 0.5f;
    const float halfY = (b.hi.y - b.lo.y) * 0.5f;
    const float centerX = b.lo.x + halfX;
    const float centerY = b.lo.y + halfY;
    const float colWidth = col[x].hi.x - col[x].lo.x;
    const float rowHeight = row[y].hi.y - row[y].lo.y;
    // Half the height the item lacks against its row: 0 for an item as tall as the row, otherwise
    // negative.
    const float heightDiff = (b.hi.y - b.lo.y - rowHeight) * 0.5f;
    // Without `center` the terms reduce to xOffset - col.lo.x + padding.x, so the origins of a
    // column's items line up. With a column reaching from -50 and padding 5, the first column's
    // items sit at x = 55.
    const float px = center ? xOffset - centerX
                            : xOffset + halfX - centerX + (b.lo.x - col[x].lo.x) + padding.x;
    // Centres the item in its row. Going down with padding 2, an item 20 high in a first row 40
    // high has heightDiff -10 and spans -12 to -32, within the row's -2 to -42.
    const float py = down ? -yOffset - halfY - centerY + (heightDiff - padding.y)
                          : yOffset + (halfY - centerY) - (heightDiff - padding.y);
    t->setLocalPosition({px, py, t->localPosition().z});
    xOffset += colWidth + padding.x * 2;
    if (advance()) {
      xOffset = 0;
      yOffset += rowHeight + padding.y * 2;
    }
  }
  // A last item that fills its row has already reset xOffset, so the width is then 0.
  out.lastRowWidth = xOffset;
  // These boxes are measured around the items' own origins; they do not include the row's place in
  // the table.
  out.rows.resize(rows);
  for (std::size_t r = 0; r < rows; ++r) out.rows[r].SetMinMax(row[r].lo, row[r].hi);
}

}  // namespace uikit
