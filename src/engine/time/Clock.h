#pragma once

namespace engine {

// Source of frame time. Readings are monotonic seconds from an arbitrary origin; the engine
// subtracts its start reading.
class Clock {
 public:
  virtual ~Clock();
  virtual double Now() const = 0;
};

}  // namespace engine
