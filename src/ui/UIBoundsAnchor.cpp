/*
 * Moves an object so that a chosen point of its own widget bounds lands on a chosen point of a
 * container or camera rectangle. Awake hooks the screen's resize event, Start resolves the
 * references and makes the first run, and Update repeats it while the component is enabled. Run
 * picks the rectangle and the space it is in, computes the target there, and converts it to a
 * world position. With runOnlyOnce a completed run disables the component, and the resize handler
 * then calls Run directly.
 */
#include "ui/UIBoundsAnchor.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "uikit/UICamera.h"
#include "ui/ContainerRect.h"
#include "uikit/UIMath.h"

namespace ui {
namespace {

using engine::Vector2;
using engine::Vector3;

// The point of `min`..`max` that the side names.
Vector2 SidePoint(UIBoundsAnchor::Side side, Vector2 min, Vector2 max) {
  using S = UIBoundsAnchor::Side;
  // Both coordinates start in the middle, so Center needs no case and the four edge sides replace
  // just one of them: for 0..100 by 0..40, Top gives (50, 40).
  float x = (min.x + max.x) * 0.5f;
  float y = (min.y + max.y) * 0.5f;
  if (side == S::BottomLeft || side == S::Left || side == S::TopLeft) x = min.x;
  if (side == S::TopRight || side == S::Right || side == S::BottomRight) x = max.x;
  if (side == S::TopLeft || side == S::Top || side == S::TopRight) y = max.y;
  if (side == S::BottomLeft || side == S::Bottom || side == S::BottomRight) y = min.y;
  return {x, y};
}

Vector2 PivotPoint(uikit::UIWidget::Pivot pivot, const engine::Bounds& b) {
  using P = uikit::UIWidget::Pivot;
  const Vector3 lo = b.min();
  const Vector3 hi = b.max();
  switch (pivot) {
    case P::TopLeft: return {lo.x, hi.y};
    case P::Top: return {b.center.x, hi.y};
    case P::TopRight: return {hi.x, hi.y};
    case P::Left: return {lo.x, b.center.y};
    case P::Right: return {hi.x, b.center.y};
    case P::BottomLeft: return {lo.x, lo.y};
    case P::Bottom: return {b.center.x, lo.y};
    case P::BottomRight: return {hi.x, lo.y};
    default: return {b.center.x, b.center.y};
  }
}

// Round half to even, as the layouts place on whole units.
float RoundUnit(float v) { return std::nearbyint(v); }

}  // namespace

void UIBoundsAnchor::Awake() {
  engine().screen().AddResizeHandler(*this, [this] {
    // Tests mStarted and not the enabled state, because runOnlyOnce leaves the component disabled
    // after a run.
    if (mStarted && runOnlyOnce && gameObject().activeInHierarchy()) Run();
  });
}

void UIBoundsAnchor::OnDestroy() { engine().screen().RemoveResizeHandlers(*this); }

void UIBoundsAnchor::Start() {
  if (!container && widgetContainer) {
    container = &widgetContainer->gameObject();
    widgetContainer.reset();
  }
  mRoot = uikit::UIRoot::FindRoot(gameObject());
  mAnim = gameObject().GetComponent<engine::Animation>();
  if (!uiCamera) uiCamera = uikit::UICamera::FindCameraForLayer(engine(), gameObject().layer());
  Run();
  mStarted = true;
}

void UIBoundsAnchor::Update() {
  if (mStarted) Run();
}

void UIBoundsAnchor::Run() {
  // Leaves before the runOnlyOnce step at the end, so a playing animation postpones the run
  // instead of using it up.
  if (const engine::Animation* anim = mAnim.get();
      anim != nullptr && anim->enabled() && anim->isPlaying())
    return;
  engine::GameObject* box = container.get();
  engine::Camera* camera = uiCamera.get();
  if (box == nullptr && camera == nullptr) return;
  Vector2 min;
  Vector2 max;
  const engine::Transform* space = nullptr;  // the space of the rectangle (null: world)
  if (box != nullptr) {
    const ContainerRect r = ContainerRect::Of(*box, mRoot.get(), engine().screen());
    min = r.min;
    max = r.max;
    space = r.space;
  } else {
    const engine::Rect r = camera->pixelRect();
    min = {r.x, r.y};
    max = {r.x + r.width, r.y + r.height};
  }

  const engine::Bounds own =
      uikit::UIMath::CalculateRelativeWidgetBounds(transform(), transform(), false);
  // Subtracting the pivot point turns the target into a position for the object's origin: own
  // bounds of -20..20 with a Left pivot and a side at x = 0 put the origin at x = 20.
  Vector2 v = SidePoint(side, min, max) + pixelOffset +
              Vector2{(max.x - min.x) * relativeOffset.x, (max.y - min.y) * relativeOffset.y} -
              PivotPoint(boundsPivot, own);
  const Vector3 current = transform().position();
  Vector3 world;
  if (box == nullptr) {
    if (camera->orthographic) v = {RoundUnit(v.x), RoundUnit(v.y)};
    // The depth passed in is the object's present one as the camera sees it, so the move is across
    // the screen.
    world = camera->ScreenToWorldPoint({v.x, v.y, camera->WorldToScreenPoint(current).z});
  } else {
    const Vector3 local{RoundUnit(v.x), RoundUnit(v.y), 0};
    world = space ? space->TransformPoint(local) : local;
    world.z = current.z;
  }
  const Vector3 moved = world - current;
  // The limit is on the squared distance, so moves shorter than 1e-5 units do not write the
  // transform.
  if (Vector3::Dot(moved, moved) >= 1e-10f) transform().setPosition(world);
  if (runOnlyOnce) setEnabled(false);
}

}  // namespace ui
