#pragma once

#include <array>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "uikit/UIRect.h"

namespace uikit {

class UIWidget;

// Groups the widgets below it: its depth orders whole panels, its alpha fades all of them, and
// with clipping it shows only what lies inside its clip region.
class UIPanel : public UIRect {
 public:
  static constexpr std::string_view kTypeName = "UIPanel";

  enum class Clipping { None = 0, SoftClip = 3, ConstrainButDontClip = 4 };

  float panelAlpha = 1;
  int depth = 0;
  int sortingOrder = 0;
  Clipping clipping = Clipping::None;
  engine::Vector2 clipSoftness{4, 4};
  // Centre x, y and size w, h of the clip region in the panel's space, before the offset.
  engine::Vector4 baseClipRegion{0, 0, 300, 200};
  // Moves the clip region (scroll views move the content one way and this the other).
  engine::Vector2 clipOffset;

  float alpha() const override { return panelAlpha; }
  void setAlpha(float value) override { panelAlpha = value; }

  bool hasClipping() const { return clipping == Clipping::SoftClip; }
  // The region in use: the base region moved by the offset; without clipping, the whole view
  // (the UI root's height by the screen's aspect) centred on the panel.
  engine::Vector4 finalClipRegion() const;
  engine::Vector2 GetViewSize() const;
  std::array<engine::Vector3, 4> worldCorners() const override;

  // Whether the world point is shown: always without clipping; inside the clip region (edges
  // included) with it. Nothing is shown by a panel that is faded out.
  bool IsVisible(const engine::Vector3& worldPoint) const;
  // Whether any part of the widget lies inside the clip region.
  bool IsVisible(const UIWidget& widget) const;

  // The offset that moves a rectangle (panel space) inside the clip region, less the softness
  // when clipping softly; a rectangle larger than the region is aligned with its nearer edge.
  engine::Vector2 CalculateConstrainOffset(engine::Vector2 min, engine::Vector2 max) const;
  // Moves the target at once so that its widgets lie inside the clip region; false when they
  // already do.
  bool ConstrainTargetToBounds(engine::Transform& target);

  // The first panel on the object or above it.
  static UIPanel* Find(engine::GameObject& object);

 protected:
  void OnAnchor() override {}
};

}  // namespace uikit
