#pragma once

#include <functional>
#include <string_view>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "uikit/UIWidget.h"

namespace uikit {

class UIPanel;

// Scrolls the widgets under a clipping panel (on the same object): dragging moves the panel's
// object and shifts its clip offset the other way, so the content moves under a fixed view. On
// release, content dragged past the view springs back when `restrictWithinPanel` is set.
class UIScrollView : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UIScrollView";

  enum class Movement { Horizontal, Vertical, Unrestricted, Custom };

  Movement movement = Movement::Horizontal;
  engine::Vector2 customMovement{1, 0};
  bool restrictWithinPanel = true;
  bool disableDragIfFits = false;
  // Which point of the content lines up with the same point of the view at the start.
  UIWidget::Pivot contentPivot = UIWidget::Pivot::TopLeft;
  std::function<void()> onDragStarted;
  std::function<void()> onDragFinished;

  UIPanel* panel() const;
  // The content's bounds in the panel's space.
  engine::Bounds bounds() const;
  bool canMoveHorizontally() const;
  bool canMoveVertically() const;
  // Whether the content is larger than the view along the axis.
  bool shouldMoveHorizontally() const;
  bool shouldMoveVertically() const;
  bool isDragging() const { return dragging_; }

  // Moves the content by an offset in the panel's space.
  void MoveRelative(engine::Vector3 relative);
  // Moves the content by a world-space offset.
  void MoveAbsolute(engine::Vector3 absolute);
  // Puts the content at the fractions (0..1) of its scrollable range.
  void SetDragAmount(float x, float y);
  // Back to the start: the content's pivot point on the view's.
  void ResetPosition();
  // Moves the content back inside the view (at once, or with a spring); false when it is there.
  bool RestrictWithinBounds(bool instant, bool horizontal = true, bool vertical = true);
  void DisableSpring();

  // Fed by UIDragScrollView from the UI event system.
  void Press(bool pressed);
  void Drag();

 private:
  bool ShouldMove() const;
  bool CurrentPlanePoint(engine::Vector3* point) const;

  bool pressed_ = false;
  bool dragging_ = false;
  engine::Vector3 lastPos_;
};

}  // namespace uikit
