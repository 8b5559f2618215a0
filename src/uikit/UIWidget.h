#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "uikit/UIRect.h"

namespace uikit {

class UIPanel;
struct UIGeometry;

// A rectangle of the UI: width and height in UI units around a pivot at its object's position,
// a depth that orders it within its panel, and a colour whose alpha is its own alpha.
class UIWidget : public UIRect {
 public:
  static constexpr std::string_view kTypeName = "UIWidget";

  enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

  int width = 100;
  int height = 100;
  Pivot pivot = Pivot::Center;
  int depth = 0;
  engine::Color color = engine::Color::White;
  // Keeps a box collider on the object the size of the widget (see ResizeCollider).
  bool autoResizeBoxCollider = false;
  // Asked by ray tests whether a world point on the widget counts as a hit; none: every point.
  std::function<bool(const engine::Vector3& worldPoint)> hitCheck;

  float alpha() const override { return color.a; }
  void setAlpha(float value) override { color.a = value; }

  // (0, 0) for BottomLeft to (1, 1) for TopRight.
  static engine::Vector2 PivotOffset(Pivot pivot) {
    constexpr float kX[] = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};
    constexpr float kY[] = {1, 1, 1, 0.5f, 0.5f, 0.5f, 0, 0, 0};
    const auto i = static_cast<std::size_t>(pivot);
    return i < 9 ? engine::Vector2{kX[i], kY[i]} : engine::Vector2{0.5f, 0.5f};
  }
  engine::Vector2 pivotOffset() const { return PivotOffset(pivot); }
  engine::Vector2 localSize() const;
  // Bottom-left, top-left, top-right, bottom-right in the object's space. Inline: layouts
  // measure every item's widgets by them.
  std::array<engine::Vector3, 4> localCorners() const {
    const engine::Vector2 po = pivotOffset();
    const float x0 = -po.x * static_cast<float>(width);
    const float y0 = -po.y * static_cast<float>(height);
    const float x1 = x0 + static_cast<float>(width);
    const float y1 = y0 + static_cast<float>(height);
    return {engine::Vector3{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
  }
  std::array<engine::Vector3, 4> worldCorners() const override;

  // The nearest panel on this object or above it; none when the widget is under no panel.
  UIPanel* panel() const;
  // The nearest panel, or a new one on the topmost object above the widget when there is none.
  UIPanel* CreatePanel();
  // Active, enabled, not faded out (final alpha above 0.001) and not clipped away by its panel.
  bool isVisible() const;
  // Order for ray tests: depth plus 1000 times the panel's depth.
  int raycastDepth() const;
  // The widget's raycast depth, or else the least one of the enabled widgets below the object;
  // 0 when there is none.
  static int CalculateRaycastDepth(engine::GameObject& object);

  void SetDimensions(int w, int h);
  // Places and sizes the widget so that it covers (x, y, w, h) of its parent's space.
  void SetRect(float x, float y, float w, float h);
  // Sizes the object's box collider to the widget (flat, at the widget's centre); adds one if
  // `autoResizeBoxCollider` is set and there is none.
  void ResizeCollider();
  // The widget's corners in the space of `relativeTo`.
  engine::Bounds CalculateBounds(const engine::Transform& relativeTo) const;

  // What the widget shows, in its own space and tinted by its colour (its panel fades it by the
  // alpha of the rectangles above); a bare widget shows nothing.
  virtual void OnFill(UIGeometry& /*geometry*/) const {}
  // Changes whenever what OnFill builds changes for a reason other than the widget's size,
  // pivot and colour (its panel rebuilds the geometry then).
  virtual std::uint64_t fillKey() const { return 0; }

 protected:
  void Update() override;
  void OnAnchor() override;

 private:
  mutable UIPanel* panel_ = nullptr;  // kept while the hierarchy stays as it was
  mutable std::uint64_t panelVersion_ = 0;
};

}  // namespace uikit
