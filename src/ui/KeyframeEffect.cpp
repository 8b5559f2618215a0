/*
 * One clock, measured from mCurTick, drives the effect: Update begins the path once the start
 * frame is reached and calls ResetAll at the end of the period, while subclasses supply the steps
 * between. Clearing mIsInit in StartEffect is what lets the path begin again.
 */
#include "ui/KeyframeEffect.h"

#include "engine/core/Engine.h"

namespace ui {

double KeyframeEffect::Now() const { return engine().time().realtimeSinceStartup(); }

void KeyframeEffect::AddKey(int frame, float secFrame, int frameCount, int startFrame) {
  mPathFrame.push_back(frame);
  mOneFrame = secFrame;
  mFrameCount = frameCount;
  mStartFrame = startFrame;
}

float KeyframeEffect::SegmentSeconds(std::size_t i) const {
  if (i + 1 >= mPathFrame.size() || mOneFrame <= 0) return 0;
  // Frames 10 and 25 at 30 frames per second are 0.5 seconds apart.
  return static_cast<float>(mPathFrame[i + 1] - mPathFrame[i]) / mOneFrame;
}

void KeyframeEffect::StartEffect() {
  mIsBegin = true;
  mIsInit = false;
  mCurTick = Now();
}

void KeyframeEffect::BeginPath() {
  if (keyCount() < 2) return;
  // MovePath works on the remaining keys, so they must be filled first.
  CopyKeys();
  MovePath();
}

void KeyframeEffect::Update() {
  // A rate of no frames per second would put every key at infinity: the clock stands still.
  if (!Running() || mOneFrame <= 0) return;
  const double t = Now() - mCurTick;
  if (t < mStartFrame / static_cast<double>(mOneFrame)) return;
  if (!mIsInit) {
    BeginPath();
    mIsInit = true;
  }
  // The period counts from the start of the effect, so it includes the wait for mStartFrame.
  if (t >= mFrameCount / static_cast<double>(mOneFrame)) ResetAll();
}

}  // namespace ui
