#pragma once

#include <chrono>

#include "engine/time/Clock.h"

namespace engine {

// The machine's steady clock, in seconds since this clock was made.
class SystemClock : public Clock {
 public:
  SystemClock();
  double Now() const override;

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
