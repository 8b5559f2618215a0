#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Transform.h"

namespace uikit {

class UIWidget;

// Geometry shared by the layouts, panels and scroll views.
struct UIMath {
  enum class ChildSorting { None, Alphabetic, Horizontal, Vertical, Custom };
  using ChildOrder = std::function<bool(engine::Transform*, engine::Transform*)>;

  // The direct children of `parent` (only those active themselves with `activeOnly`), ordered:
  // by name, by local x ascending, by local y descending, by `custom` (none: unchanged), or as
  // they are. Equal ones keep their child order.
  static std::vector<engine::Transform*> ChildList(engine::GameObject& parent, bool activeOnly,
                                                   ChildSorting sorting,
                                                   const ChildOrder& custom = {});
  // The box around the corners of every widget in `content`'s subtree, in `relativeTo`'s space:
  // widgets that are active and enabled, or every widget with `considerInactive`. An empty box
  // at the origin when there is none.
  static engine::Bounds CalculateRelativeWidgetBounds(const engine::Transform& relativeTo,
                                                      const engine::Transform& content,
                                                      bool considerInactive);
  // The offset that moves the rectangle [min, max] inside [areaMin, areaMax]; a rectangle wider
  // (or taller) than the area keeps the area covered instead.
  static engine::Vector2 ConstrainRect(engine::Vector2 min, engine::Vector2 max,
                                       engine::Vector2 areaMin, engine::Vector2 areaMax);
  // Lays `items` out in rows of `columns` (0 or less: one row), each cell as wide as its column's
  // widest item and as tall as its row's tallest, going down (or up) from the origin, with
  // `padding` around every item; items are measured by their widgets (inactive ones too with
  // `considerInactive`) times their local scale. With `center`, items are measured at local
  // position (1, 1, 1) and placed by their centres alone. Gives the row boxes (one more, empty,
  // when the count fills the last row) and the x offset left after the last item.
  struct TableLayout {
    std::vector<engine::Bounds> rows;
    float lastRowWidth = 0;
    // Working space of the last layout (least and greatest corners of every item, column and
    // row), kept so that laying out again allocates nothing.
    struct Span {
      engine::Vector3 lo;
      engine::Vector3 hi;
    };
    std::vector<Span> cells;
    std::vector<Span> columnSpans;
    std::vector<Span> rowSpans;
    // The widgets on each item's own object, found when these items were laid out before and
    // kept while the engine's hierarchy version stays (adding or destroying a component changes
    // it): laying the same items out again goes straight to them.
    std::vector<engine::Transform*> measuredItems;
    std::uint64_t measuredVersion = 0;
    std::vector<std::uint32_t> widgetStart;  // per item, where its widgets begin; then the end
    std::vector<const UIWidget*> widgets;
  };
  static void LayoutTable(const std::vector<engine::Transform*>& items, int columns, bool down,
                          engine::Vector2 padding, bool considerInactive, bool center,
                          TableLayout& out);
  // How far a spring of the strength pulls (0..1) over deltaTime seconds (at most 1 second),
  // stepping every millisecond.
  static float SpringLerp(float strength, float deltaTime);
};

}  // namespace uikit
