#pragma once

#include <string_view>

#include "ui/TweenedKeyframeEffect.h"
#include "uikit/TweenScale.h"

namespace ui {

// Scales its object through keyframes with a scale tween per segment. Unlike the other keyframe
// effects it runs whenever it has its scale tween, started or not: its clock then reads long
// past the loop period and it starts over at once.
class CommonSpriteScaleEffect : public TweenedKeyframeEffect<uikit::TweenScale> {
 public:
  static constexpr std::string_view kTypeName = "CommonSpriteScaleEffect";

  int mCurIdx = 0;

  // The key's scale is (x, y, 1).
  void AddPathScale(float x, float y, int frame, float secFrame, int frameCount, int startFrame) {
    AddValue({x, y, 1});
    AddKey(frame, secFrame, frameCount, startFrame);
  }
  void OnCommonSpriteScaleEffectFinished() { OnSegmentFinished(); }
  void ResetAll() override {
    mCurIdx = 0;
    TweenedKeyframeEffect::ResetAll();
  }

 protected:
  void Start() override { mTw = gameObject().GetComponent<uikit::TweenScale>(); }
  bool Running() const override { return static_cast<bool>(mTw); }
  void OnSegmentFinished() override {
    ++mCurIdx;
    TweenedKeyframeEffect::OnSegmentFinished();
  }
  const char* FinishName() const override { return "OnCommonSpriteScaleEffectFinished"; }
};

}  // namespace ui
