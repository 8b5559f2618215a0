#pragma once

#include "engine/time/Clock.h"

namespace engine {

// A clock moved by hand (tests, fixed-step runs). It never goes backwards: a request that would
// move it back, or by a non-finite amount, is logged and ignored.
class ManualClock : public Clock {
 public:
  explicit ManualClock(double start = 0.0);
  double Now() const override { return now_; }

  void Set(double seconds);
  void Advance(double seconds);

 private:
  double now_;
};

}  // namespace engine
