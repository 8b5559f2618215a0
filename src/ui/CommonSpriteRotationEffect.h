#pragma once

#include <string_view>
#include <vector>

#include "ui/KeyframeEffect.h"

namespace ui {

// Turns its object (local rotation about z) through keyframes without tweening: it jumps to each
// key when its segment starts and holds it for the segment's time (`mNeedSec`).
class CommonSpriteRotationEffect : public KeyframeEffect {
 public:
  static constexpr std::string_view kTypeName = "CommonSpriteRotationEffect";

  int mCurIdx = 0;
  float mNeedSec = 1;

  void AddPathRotation(float z, int frame, float secFrame, int frameCount, int startFrame) {
    mPathRotation.push_back(z);
    AddKey(frame, secFrame, frameCount, startFrame);
  }
  void ClearPath() override { mListRotation.clear(); }
  void MovePath() override;
  void ResetAll() override {
    mCurIdx = 0;
    StartEffect();
  }
  // Stops the stepping (and a rotation tween on the object, should there be one).
  void Stop() override;
  // The hold time of the key reached; kept after the last key.
  void UpdateSpeed();
  void OnCommonSpriteRotationEffectFinished();

  const std::vector<float>& keys() const { return mPathRotation; }

 protected:
  void Update() override;
  void CopyKeys() override;
  std::size_t remainingKeys() const override { return mListRotation.size(); }

 private:
  void Show(float z);

  std::vector<float> mListRotation;  // remaining keys
  std::vector<float> mPathRotation;  // keyframe angles in degrees
  double mSubTick = 0;               // real time at which the current key was shown
};

}  // namespace ui
