/*
 * Leads a 3D object along a list of UI positions by tweening a UI object from node to node.
 * BeginPath stores speed and object and calls MovePath, which tweens to the front node;
 * OnCommonMovePathFinished removes that node and calls MovePath again until the list is empty.
 * Update meanwhile copies the mapped position and picks the clip.
 */
#include "ui/CommonMovePath.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "uikit/EventDelegate.h"
#include "uikit/TweenPosition.h"

namespace ui {

engine::Vector3 CommonMovePath::Map2DPosTo3D(float x, float y) const {
  // Keeps the object's own height and flips y: with world height 720 and factor 1, pixel y 576
  // gives z 2.
  return {x / kPixelsPerUnit, transform().localPosition().y,
          m_2d_to_3d_co * (mWorldHeight - y) / kPixelsPerUnit};
}

void CommonMovePath::BeginPath(float speed, engine::GameObject& moveObj) {
  // Written as a negation so that NaN is refused too; a refusal keeps the earlier speed and
  // object.
  if (!(speed > 0) || !std::isfinite(speed)) {
    engine::Log::Warning("CommonMovePath: speed " + std::to_string(speed) +
                         " refused; it must be a positive number of pixels per second");
    return;
  }
  mSpeed = speed;
  mMoveObj = &moveObj;
  if (!mListPos.empty()) MovePath();
}

void CommonMovePath::MovePath() {
  engine::GameObject* moving = mMoveObj.get();
  if (mListPos.empty() || moving == nullptr) return;
  const engine::Vector3 target = mListPos.front();
  const engine::Vector3 own = transform().localPosition();
  transform().setForward(engine::Vector3{target.x / kPixelsPerUnit - own.x, 0,
                                         m_2d_to_3d_co * (mWorldHeight - target.y) /
                                                 kPixelsPerUnit -
                                             own.z}
                             .Normalized());
  // The time follows from the distance, so the pace is even: 360 pixels at 120 per second take 3
  // seconds.
  const float seconds =
      engine::Vector3::Distance(moving->transform().localPosition(), target) / mSpeed;
  auto& tween = uikit::TweenPosition::Begin(*moving, seconds, target);
  if (!tween.enabled()) {  // already at the node
    // Finishing removes the node and comes back to MovePath, so consecutive zero-length nodes are
    // passed by recursion.
    OnCommonMovePathFinished();
    return;
  }
  uikit::EventDelegate::Add(tween.onFinished,
                            uikit::EventDelegate(*this, "OnCommonMovePathFinished",
                                                 [this] { OnCommonMovePathFinished(); }));
}

void CommonMovePath::OnCommonMovePathFinished() {
  if (mListPos.empty()) return;
  // The tween's last step may come after this frame's follow: catch up with the node.
  if (const engine::GameObject* moving = mMoveObj.get()) Follow(*moving);
  if (mOnMoveEndFunc) {
    // The callback runs for each node; the copy stays alive if it registers another.
    const std::function<void()> call = mOnMoveEndFunc;
    // Read before the call, which may change the list.
    const bool last = mListPos.size() <= 1;
    call();
    if (last) mOnMoveEndFunc = nullptr;  // releases the script's function
  }
  // Tested again because erasing from an emptied list is undefined.
  if (!mListPos.empty()) mListPos.erase(mListPos.begin());
  MovePath();
}

bool CommonMovePath::Follow(const engine::GameObject& moving) {
  const engine::Vector3 ui = moving.transform().localPosition();
  const engine::Vector3 to = Map2DPosTo3D(ui.x, ui.y);
  if ((to - transform().localPosition()).SqrMagnitude() < 1e-10f) return false;
  transform().setLocalPosition(to);
  return true;
}

void CommonMovePath::Update() {
  engine::GameObject* moving = mMoveObj.get();
  if (moving == nullptr) return;
  const auto* tween = moving->GetComponent<uikit::TweenPosition>();
  if (tween == nullptr) return;
  const std::string* clip = &StandAnimationName;
  if (tween->enabled()) {
    // A running tween that did not move the object leaves the current clip alone.
    if (!Follow(*moving)) return;
    clip = &MoveAnimationName;
  }
  engine::Animation* anim = mAnim.get();
  if (IsAnimate && anim != nullptr && !anim->IsPlaying(*clip)) anim->CrossFade(*clip, 0.15f);
}

// The remaining nodes stay listed, so BeginPath can go on from the front one.
void CommonMovePath::Stop() {
  if (engine::GameObject* moving = mMoveObj.get())
    if (auto* tween = moving->GetComponent<uikit::TweenPosition>()) tween->setEnabled(false);
}

}  // namespace ui
