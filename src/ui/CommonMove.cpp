/*
 * Lets a tween on a UI object drive this 3D object. MoveTo turns the object and starts the tween,
 * Update copies the mapped position while the tween is enabled, and OnMoveFinished sets the end
 * position and calls the registered callback.
 */
#include "ui/CommonMove.h"

#include "uikit/EventDelegate.h"
#include "uikit/TweenPosition.h"

namespace ui {

engine::Vector3 CommonMove::Map2DPosTo3D(float x, float y) const {
  // With a factor of 1, pixels (144, 72) map to (2, 0, 1).
  return {x / kPixelsPerUnit, 0, m_2d_to_3d_co * y / kPixelsPerUnit};
}

void CommonMove::MoveTo(engine::GameObject& moveObj, float toX, float toY, float seconds,
                        bool setDir) {
  mMoveObj = &moveObj;
  duration = seconds;
  m_targetPos = {toX, toY, 0};
  const engine::Vector3 dir = (Map2DPosTo3D(toX, toY) - transform().localPosition()).Normalized();
  transform().setForward(setDir ? dir : -dir);
  auto& tween = uikit::TweenPosition::Begin(moveObj, seconds, m_targetPos);
  if (!tween.enabled()) {  // no time: there already
    OnMoveFinished();
    return;
  }
  uikit::EventDelegate::Add(tween.onFinished, uikit::EventDelegate(*this, "OnMoveFinished", [this] {
                              OnMoveFinished();
                            }));
}

void CommonMove::Update() {
  engine::GameObject* moving = mMoveObj.get();
  if (moving == nullptr) return;
  const auto* tween = moving->GetComponent<uikit::TweenPosition>();
  // After the tween is disabled nothing is followed here; the end position comes from
  // OnMoveFinished.
  if (tween == nullptr || !tween->enabled()) return;
  Follow(*moving);
}

void CommonMove::Follow(const engine::GameObject& moving) {
  const engine::Vector3 ui = moving.transform().localPosition();
  const engine::Vector3 to = Map2DPosTo3D(ui.x, ui.y);
  // The limit is a squared distance: shifts under 0.00001 units are not written.
  if ((to - transform().localPosition()).SqrMagnitude() >= 1e-10f) transform().setLocalPosition(to);
}

void CommonMove::OnMoveFinished() {
  // The tween's last step may come after this frame's follow: catch up with the end.
  if (const engine::GameObject* moving = mMoveObj.get()) Follow(*moving);
  if (!mOnMoveEndFunc) return;
  const std::function<void()> call = mOnMoveEndFunc;  // it may register another
  call();
}

// Update stops following once the tween is disabled; the end callback is not called from here.
void CommonMove::Stop() {
  if (engine::GameObject* moving = mMoveObj.get())
    if (auto* tween = moving->GetComponent<uikit::TweenPosition>()) tween->setEnabled(false);
}

}  // namespace ui
