#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace services {

// Measures elapsed time on a monotonic high-resolution clock.
class Stopwatch {
 public:
  using Clock = std::function<std::chrono::nanoseconds()>;

  // `now` reads the clock (a steady clock when empty).
  explicit Stopwatch(Clock now = {});

  void Start();
  void Stop();
  void Reset();
  // Reset, then Start.
  void Restart();
  bool running() const { return running_; }
  std::chrono::nanoseconds Elapsed() const;

  // A time span as [d.]hh:mm:ss.fffffff: days only when there are any, the fraction in 100 ns
  // units always seven digits ("00:00:01.5000000").
  static std::string FormatTimeSpan(std::chrono::nanoseconds span);

 private:
  Clock now_;
  bool running_ = false;
  std::chrono::nanoseconds started_{0};
  std::chrono::nanoseconds elapsed_{0};
};

}  // namespace services
