#pragma once

#include <cstdint>

namespace engine {

// Frame time. The engine calls BeginFrame once per frame with the real seconds since start;
// everything else reads it.
class Time {
 public:
  // Real time must not go backwards; an earlier or non-finite reading counts as no time passed.
  void BeginFrame(double realNow);

  // Unscaled seconds since start, as of this frame.
  double realtimeSinceStartup() const { return realtime_; }
  // Game time: the sum of scaled deltas.
  double time() const { return time_; }
  double deltaTime() const { return delta_; }
  double unscaledDeltaTime() const { return unscaledDelta_; }
  double timeScale() const { return timeScale_; }
  // Frames begun so far; 1 during the first frame.
  std::int64_t frameCount() const { return frameCount_; }

  // Applies from the next BeginFrame on. A negative or non-finite scale is logged and rejected
  // (returns false).
  bool SetTimeScale(double scale);

 private:
  double realtime_ = 0;
  double time_ = 0;
  double delta_ = 0;
  double unscaledDelta_ = 0;
  double timeScale_ = 1;
  std::int64_t frameCount_ = 0;
};

}  // namespace engine
