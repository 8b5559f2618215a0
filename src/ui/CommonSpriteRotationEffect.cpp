/*
 * Steps through the angles on a timer: MovePath shows the front of the remaining keys and notes
 * the time, and Update drops that key once mNeedSec has passed and shows the next. The base class
 * decides when the path begins and restarts.
 */
#include "ui/CommonSpriteRotationEffect.h"

#include "engine/scene/GameObject.h"
#include "uikit/TweenRotation.h"

namespace ui {

void CommonSpriteRotationEffect::Show(float z) { transform().setLocalEulerAngles({0, 0, z}); }

void CommonSpriteRotationEffect::CopyKeys() { mListRotation = mPathRotation; }

void CommonSpriteRotationEffect::UpdateSpeed() {
  const std::size_t i = reachedKey();
  // With 4 keys of which 3 remain, i is 1, and the hold time is that from key 1 to key 2.
  if (i + 1 < keyCount()) mNeedSec = SegmentSeconds(i);
}

void CommonSpriteRotationEffect::MovePath() {
  if (mListRotation.empty()) return;
  UpdateSpeed();
  mSubTick = Now();
  Show(mListRotation.front());
}

void CommonSpriteRotationEffect::OnCommonSpriteRotationEffectFinished() {
  if (mListRotation.size() < 2) return;  // the last key stays
  mListRotation.erase(mListRotation.begin());
  ++mCurIdx;
  MovePath();
}

void CommonSpriteRotationEffect::Stop() {
  if (auto* tween = gameObject().GetComponent<uikit::TweenRotation>()) tween->setEnabled(false);
  mIsBegin = false;
}

void CommonSpriteRotationEffect::Update() {
  KeyframeEffect::Update();
  // The base update comes first because it may begin or restart the path, which this check relies
  // on.
  if (mIsBegin && mIsInit && Now() - mSubTick >= mNeedSec) OnCommonSpriteRotationEffectFinished();
}

}  // namespace ui
