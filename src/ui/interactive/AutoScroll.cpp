/*
 * Checks at the end of a drag whether the content is smaller than the view on a movable axis, and
 * if so springs it back to its pivot. Start finds the view and the panel and installs the view's
 * drag callback, which leads to OnDragFinished and from there to SpringBack. The
 * restrictWithinPanel value chosen there stays in force for the next drag.
 */
#include "ui/interactive/AutoScroll.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "uikit/SpringPanel.h"
#include "uikit/UIPanel.h"
#include "uikit/UIScrollView.h"

namespace ui {

void AutoScroll::Start() {
  if (!scrollview)
    scrollview = engine::Ref<uikit::UIScrollView>(gameObject().GetComponent<uikit::UIScrollView>());
  if (!mPanel) mPanel = engine::Ref<uikit::UIPanel>(gameObject().GetComponent<uikit::UIPanel>());
  uikit::UIScrollView* view = scrollview.get();
  if (view == nullptr) return;
  view->restrictWithinPanel = true;
  engine::Ref<AutoScroll> self(this);
  // This replaces any callback set before. It holds a Ref and tests it, so that it does nothing
  // once the component is gone.
  view->onDragFinished = [self] {
    if (AutoScroll* s = self.get()) s->OnDragFinished();
  };
}

void AutoScroll::OnDragFinished() {
  uikit::UIScrollView* view = scrollview.get();
  uikit::UIPanel* panel = mPanel.get();
  if (view == nullptr || panel == nullptr) return;
  const engine::Vector2 size = panel->GetViewSize();
  const engine::Bounds content = view->bounds();
  const bool fits = (size.x > content.size().x && view->canMoveHorizontally()) ||
                    (size.y > content.size().y && view->canMoveVertically());
  view->restrictWithinPanel = !fits;
  if (fits) SpringBack();
}

void AutoScroll::SpringBack() {
  uikit::UIScrollView* view = scrollview.get();
  uikit::UIPanel* panel = mPanel.get();
  if (view == nullptr || panel == nullptr) return;
  // An axis needs no spring when the view cannot move along it or reports that it should move; one
  // unsettled axis is enough to go on.
  const bool settledX = view->shouldMoveHorizontally() || !view->canMoveHorizontally();
  const bool settledY = view->shouldMoveVertically() || !view->canMoveVertically();
  if (settledX && settledY) return;
  view->DisableSpring();
  const engine::Bounds b = view->bounds();
  if (b.size().x == 0 || b.size().y == 0) return;
  const engine::Vector4 clip = panel->finalClipRegion();  // centre x, y, width, height
  // These are the view centres at which an edge of the content meets the same edge of the view:
  // content of 0..100 in a view 300 wide gives left 150 and right -50.
  float left = b.min().x + clip.z / 2;
  float right = b.max().x - clip.z / 2;
  float top = b.max().y - clip.w / 2;
  float bottom = b.min().y + clip.w / 2;
  if (panel->hasClipping()) {
    // The softness leaves a margin at the edge: with 10, left becomes 140, and the content stops
    // 10 units inside the view.
    right += panel->clipSoftness.x;
    left -= panel->clipSoftness.x;
    top += panel->clipSoftness.y;
    bottom -= panel->clipSoftness.y;
  }
  engine::Vector2 pivot = uikit::UIWidget::PivotOffset(view->contentPivot);
  pivot.x = std::clamp(pivot.x, 0.0f, 1.0f);
  pivot.y = std::clamp(pivot.y, 0.0f, 1.0f);
  const engine::Vector3 current = transform().localPosition();
  engine::Vector3 target = current;
  if (view->canMoveHorizontally()) target.x = clip.x - (left + (right - left) * pivot.x) + current.x;
  if (view->canMoveVertically())
    target.y = clip.y - (top + (bottom - top) * (1 - pivot.y)) + current.y;
  uikit::SpringPanel::Begin(gameObject(), target, 10);
}

}  // namespace ui
