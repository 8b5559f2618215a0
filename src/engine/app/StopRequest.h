#pragma once

#include <chrono>
#include <optional>

namespace engine {

// A request to end the run: set by a signal handler, a closed window or a wall-clock limit, and
// seen by the frame loop between frames and by a running script (which it interrupts). Process
// wide. Every member may be called from any thread; `Request` also from a signal handler.
class StopRequest {
 public:
  enum class Reason : int { None = 0, Signal = 1, WindowClosed = 2, TimeLimit = 3 };

  StopRequest() = delete;

  // The first reason asked for is kept.
  static void Request(Reason reason);
  // From then on the stop is due with the reason TimeLimit.
  static void SetDeadline(std::chrono::steady_clock::time_point deadline);
  // The wall-clock limit set, if any.
  static std::optional<std::chrono::steady_clock::time_point> Deadline();
  // `listener` is called (from the thread or signal handler that asks) after each request and
  // deadline from now on; it must be async-signal-safe. One listener; nullptr for none.
  static void SetListener(void (*listener)());
  // The reason of the stop asked for, or None.
  static Reason Pending();
  static bool Requested() { return Pending() != Reason::None; }
  // Forgets the request and the deadline (a new run in the same process).
  static void Reset();

  // "a stop signal", "the window was closed", "the wall-clock limit"; "" for None.
  static const char* Describe(Reason reason);
};

}  // namespace engine
