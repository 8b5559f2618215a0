/*
 * Turns touch movement into content movement by changing the object's local position and the
 * panel's clip offset by opposite amounts. A press records the touch point on the object's plane,
 * a drag measures from the last point and passes the allowed part through MoveAbsolute to
 * MoveRelative, and a release may spring the content back. SetDragAmount and the instant form of
 * RestrictWithinBounds also end in MoveRelative, which keeps the two values in step. Drags count
 * only after an accepted press.
 */
#include "uikit/UIScrollView.h"

#include <cmath>

#include "engine/math/Plane.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "uikit/SpringPanel.h"
#include "uikit/UICamera.h"
#include "uikit/UIMath.h"
#include "uikit/UIPanel.h"

namespace uikit {

UIPanel* UIScrollView::panel() const {
  return gameObject().GetComponent<UIPanel>();
}

engine::Bounds UIScrollView::bounds() const {
  return UIMath::CalculateRelativeWidgetBounds(transform(), transform(), false);
}

bool UIScrollView::canMoveHorizontally() const {
  return movement == Movement::Horizontal || movement == Movement::Unrestricted ||
         (movement == Movement::Custom && customMovement.x != 0.0f);
}

bool UIScrollView::canMoveVertically() const {
  return movement == Movement::Vertical || movement == Movement::Unrestricted ||
         (movement == Movement::Custom && customMovement.y != 0.0f);
}

bool UIScrollView::shouldMoveHorizontally() const {
  const UIPanel* p = panel();
  if (p == nullptr) return false;
  float size = p->finalClipRegion().z;
  // The softness fades both sides, so a region 300 wide with a softness of 4 has room for 292.
  if (p->clipping == UIPanel::Clipping::SoftClip) size -= p->clipSoftness.x * 2;
  return bounds().size().x > size;
}

bool UIScrollView::shouldMoveVertically() const {
  const UIPanel* p = panel();
  if (p == nullptr) return false;
  float size = p->finalClipRegion().w;
  if (p->clipping == UIPanel::Clipping::SoftClip) size -= p->clipSoftness.y * 2;
  return bounds().size().y > size;
}

bool UIScrollView::ShouldMove() const {
  if (!disableDragIfFits) return true;
  // One axis must be both allowed and overflowing; content that is too tall does not make a
  // horizontal view draggable.
  return (canMoveHorizontally() && shouldMoveHorizontally()) ||
         (canMoveVertically() && shouldMoveVertically());
}

void UIScrollView::MoveRelative(engine::Vector3 relative) {
  transform().setLocalPosition(transform().localPosition() + relative);
  // Moving the object by +10 in x shifts the region by -10 in the panel's space, so the view stays
  // put while the content slides.
  if (UIPanel* p = panel()) p->clipOffset -= engine::Vector2{relative.x, relative.y};
}

void UIScrollView::MoveAbsolute(engine::Vector3 absolute) {
  const engine::Vector3 a = transform().InverseTransformPoint(absolute);
  // Subtracting the transformed origin cancels the object's translation and leaves a pure offset
  // in its own axes and scale.
  const engine::Vector3 b = transform().InverseTransformPoint({});
  MoveRelative(a - b);
}

void UIScrollView::DisableSpring() {
  if (auto* sp = gameObject().GetComponent<SpringPanel>()) sp->setEnabled(false);
}

void UIScrollView::SetDragAmount(float x, float y) {
  UIPanel* p = panel();
  if (p == nullptr) return;
  DisableSpring();
  const engine::Bounds b = bounds();
  // Content with no extent along either axis is left where it is on both, although the spring has
  // already been stopped.
  if (b.min().x == b.max().x || b.min().y == b.max().y) return;
  const engine::Vector4 clip = p->finalClipRegion();
  const float hx = clip.z * 0.5f;
  const float hy = clip.w * 0.5f;
  // These are the places of the view's centre at which its edges meet the content's. Content from
  // 0 to 1000 in a region 300 wide gives 150 and 850; a softness of 4 widens that to 146 and 854,
  // so the end items can clear the faded border.
  float left = b.min().x + hx;
  float right = b.max().x - hx;
  float bottom = b.min().y + hy;
  float top = b.max().y - hy;
  if (p->clipping == UIPanel::Clipping::SoftClip) {
    left -= p->clipSoftness.x;
    right += p->clipSoftness.x;
    bottom -= p->clipSoftness.y;
    top += p->clipSoftness.y;
  }
  // The view's centre goes to the point at the fractions of the range; content moves the
  // other way.
  const float ox = left + (right - left) * x;
  // Counts from the top: y = 0 shows the top of the content and y = 1 the bottom.
  const float oy = top + (bottom - top) * y;
  engine::Vector3 move;
  if (canMoveHorizontally()) move.x = clip.x - ox;
  if (canMoveVertically()) move.y = clip.y - oy;
  MoveRelative(move);
}

void UIScrollView::ResetPosition() {
  if (!isActiveAndEnabled()) return;
  const engine::Vector2 pv = UIWidget::PivotOffset(contentPivot);
  // The pivot's y grows upwards and the drag amount's downwards, so an offset of (0, 1) becomes
  // (0, 0), the top left.
  SetDragAmount(pv.x, 1.0f - pv.y);
}

bool UIScrollView::RestrictWithinBounds(bool instant, bool horizontal, bool vertical) {
  UIPanel* p = panel();
  if (p == nullptr) return false;
  const engine::Bounds b = bounds();
  engine::Vector2 c = p->CalculateConstrainOffset({b.min().x, b.min().y}, {b.max().x, b.max().y});
  if (!horizontal) c.x = 0;
  if (!vertical) c.y = 0;
  // The limit is on the squared length, so offsets up to about 0.32 units count as being in place.
  if (c.SqrMagnitude() <= 0.1f) return false;
  if (instant) {
    MoveRelative({c.x, c.y, 0});
  } else {
    engine::Vector3 pos = transform().localPosition() + engine::Vector3{c.x, c.y, 0};
    // The spring's target is rounded to whole units; the instant move is not.
    pos.x = std::nearbyint(pos.x);
    pos.y = std::nearbyint(pos.y);
    SpringPanel::Begin(gameObject(), pos, 13);
  }
  return true;
}

bool UIScrollView::CurrentPlanePoint(engine::Vector3* point) const {
  const UICamera::Touch* touch = UICamera::currentTouch();
  const UICamera* ui = UICamera::currentCamera();
  const engine::Camera* cam = ui != nullptr ? ui->cachedCamera() : nullptr;
  if (touch == nullptr || cam == nullptr) return false;
  const engine::Ray ray = cam->ScreenPointToRay({touch->pos.x, touch->pos.y, 0});
  // The plane passes through the object and faces along its own axes, so touch points stay
  // comparable on a tilted UI too.
  const engine::Plane plane(transform().rotation() * engine::Vector3::Back, transform().position());
  float t = 0;
  if (!plane.Raycast(ray, &t)) return false;
  *point = ray.GetPoint(t);
  return true;
}

void UIScrollView::Press(bool pressed) {
  if (!isActiveAndEnabled()) return;
  if (pressed) {
    if (!ShouldMove()) return;
    // If the ray misses the plane the press is not accepted, and the drags and release after it do
    // nothing.
    pressed_ = CurrentPlanePoint(&lastPos_);
    dragging_ = false;
    if (pressed_) DisableSpring();
    return;
  }
  if (!pressed_) return;
  pressed_ = false;
  // The flags are cleared before the callback, so isDragging() is already false inside
  // onDragFinished. A press without a drag still restricts the content but does not run it.
  const bool wasDragging = dragging_;
  dragging_ = false;
  if (restrictWithinPanel && panel() != nullptr && panel()->clipping != UIPanel::Clipping::None)
    RestrictWithinBounds(false, canMoveHorizontally(), canMoveVertically());
  if (wasDragging)
    if (auto done = onDragFinished) done();
}

void UIScrollView::Drag() {
  if (!pressed_ || !isActiveAndEnabled()) return;
  engine::Vector3 now;
  // A miss keeps lastPos_, so the next hit covers the whole distance since then.
  if (!CurrentPlanePoint(&now)) return;
  if (!dragging_) {
    dragging_ = true;
    // Runs a copy, so the handler may replace onDragStarted while it runs.
    if (auto started = onDragStarted) started();
  }
  // Keep only the movement the scroll view allows, measured along its own axes.
  engine::Vector3 offset = transform().rotation().Inverse() * (now - lastPos_);
  // Stored before the axes are filtered, so movement dropped on a locked axis does not come back
  // in the next step.
  lastPos_ = now;
  if (movement == Movement::Horizontal) {
    offset.y = 0;
  } else if (movement == Movement::Vertical) {
    offset.x = 0;
  } else if (movement == Movement::Custom) {
    // The factors scale the drag: 1 follows the touch, 0.5 moves half as far and 0 locks the axis.
    offset.x *= customMovement.x;
    offset.y *= customMovement.y;
  }
  offset.z = 0;
  MoveAbsolute(transform().rotation() * offset);
}

}  // namespace uikit
