/*
 * Turns one real-time reading per frame into scaled and unscaled deltas and their totals.
 */
#include "engine/time/Time.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace engine {

void Time::BeginFrame(double realNow) {
  const double now = std::isfinite(realNow) && realNow > realtime_ ? realNow : realtime_;
  // The first frame has no delta: a first reading of 3 sets realtime_ to 3 but leaves game time at
  // 0.
  unscaledDelta_ = frameCount_ == 0 ? 0 : now - realtime_;
  delta_ = unscaledDelta_ * timeScale_;
  realtime_ = now;
  time_ += delta_;
  ++frameCount_;
}

bool Time::SetTimeScale(double scale) {
  if (!std::isfinite(scale) || scale < 0) {
    Log::Warning("Time: time scale must be a finite number of at least 0, got " +
                 std::to_string(scale));
    return false;
  }
  timeScale_ = scale;
  return true;
}

}  // namespace engine
