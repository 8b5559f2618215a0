#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "ui/KeyframeEffect.h"
#include "uikit/EventDelegate.h"

namespace ui {

// A keyframe effect whose segments are runs of one of the toolkit's tweens (position or scale)
// on its own object, from the key reached to the next over the segment's time.
template <class Tween>
class TweenedKeyframeEffect : public KeyframeEffect {
 public:
  void MovePath() override {
    if (mList.size() < 2) return;
    UpdateSpeed();
    Tween& tween = Tween::Begin(gameObject(), mSpeed, mList[1]);
    mTw = &tween;
    if (!tween.enabled()) {  // a segment of no time ends at once
      OnSegmentFinished();
      return;
    }
    uikit::EventDelegate::Add(tween.onFinished, uikit::EventDelegate(*this, FinishName(), [this] {
                                OnSegmentFinished();
                              }));
  }
  void ClearPath() override { mList.clear(); }
  void Stop() override {
    if (Tween* t = mTw.get()) t->setEnabled(false);
  }
  void ResetAll() override {
    if (Tween* t = mTw.get()) {
      t->ResetToBeginning();
      t->setEnabled(true);
    }
    StartEffect();
  }
  // The current segment's time.
  void UpdateSpeed() { mSpeed = SegmentSeconds(reachedKey()); }

  const std::vector<engine::Vector3>& keys() const { return mPath; }
  float mSpeed = 1;

 protected:
  // Drops the key reached and starts the next segment.
  virtual void OnSegmentFinished() {
    if (!mList.empty()) mList.erase(mList.begin());
    MovePath();
  }
  virtual const char* FinishName() const = 0;

  void AddValue(engine::Vector3 value) { mPath.push_back(value); }
  void CopyKeys() override {
    mList = mPath;
    Tween* tween = mTw.get();
    if (tween == nullptr) tween = gameObject().template GetComponent<Tween>();
    if (tween == nullptr) tween = &gameObject().template AddComponent<Tween>();
    mTw = tween;
    tween->setValue(mPath.front());
    tween->from = mPath.front();
  }
  std::size_t remainingKeys() const override { return mList.size(); }

  std::vector<engine::Vector3> mList;  // remaining keys
  std::vector<engine::Vector3> mPath;  // keyframe values
  engine::Ref<Tween> mTw;
};

}  // namespace ui
