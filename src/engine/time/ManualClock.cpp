/*
 * Keeps a time that changes just through Set and Advance, both of which leave it untouched when
 * they refuse a value.
 */
#include "engine/time/ManualClock.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace engine {

ManualClock::ManualClock(double start) : now_(std::isfinite(start) ? start : 0.0) {}

void ManualClock::Set(double seconds) {
  // NaN compares false with everything, so it needs the separate finite test. Setting the current
  // time again is accepted.
  if (!std::isfinite(seconds) || seconds < now_) {
    Log::Warning("ManualClock: cannot set the clock from " + std::to_string(now_) + " to " +
                 std::to_string(seconds) + "; it only moves forward");
    return;
  }
  now_ = seconds;
}

void ManualClock::Advance(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) {
    Log::Warning("ManualClock: cannot advance by " + std::to_string(seconds) +
                 "; it only moves forward");
    return;
  }
  now_ += seconds;
}

}  // namespace engine
