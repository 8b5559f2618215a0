#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

#include "engine/scene/Component.h"

namespace ui {

// Base of the effects that step their object through keyframes given in frames at `mOneFrame`
// frames per second, on the real-time clock (pausing the game's time does not pause them).
// Once started, an effect waits `mStartFrame` frames, then begins its path (at least two keys),
// and starts over every `mFrameCount` frames.
class KeyframeEffect : public engine::Component {
 public:
  float mOneFrame = 1;
  int mFrameCount = 0;
  int mStartFrame = 0;
  bool mIsBegin = false;
  bool mIsInit = false;

  // Stored only; these effects never call it.
  void RegMoveEndFunc(std::function<void()> callback) { mOnMoveEndFunc = std::move(callback); }
  void StartEffect();
  // Copies the keyframes into the remaining keys and starts the first segment; nothing with
  // fewer than two keys.
  void BeginPath();
  // Starts the segment from the key reached; nothing once the last key is reached.
  virtual void MovePath() = 0;
  virtual void ResetAll() = 0;
  virtual void Stop() = 0;
  // Empties the remaining keys (the keyframes stay).
  virtual void ClearPath() = 0;

  std::size_t keyCount() const { return mPathFrame.size(); }

 protected:
  void Update() override;
  // Whether the clock runs this frame.
  virtual bool Running() const { return mIsBegin; }
  // Fills the remaining keys from the keyframes and puts the object at the first.
  virtual void CopyKeys() = 0;
  virtual std::size_t remainingKeys() const = 0;

  // Records one keyframe's frame and the clock settings (the last call's win).
  void AddKey(int frame, float secFrame, int frameCount, int startFrame);
  // Seconds from keyframe i to keyframe i + 1; 0 past the last.
  float SegmentSeconds(std::size_t i) const;
  // The keyframe the remaining keys start at.
  std::size_t reachedKey() const { return keyCount() - remainingKeys(); }
  double Now() const;

  std::vector<int> mPathFrame;
  // Seconds of real time when the effect was started; never started: as long ago as can be.
  double mCurTick = -std::numeric_limits<double>::infinity();
  std::function<void()> mOnMoveEndFunc;
};

}  // namespace ui
