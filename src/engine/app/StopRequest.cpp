/*
 * Holds one process-wide stop reason and an optional deadline in atomics, and tells a listener
 * when either is set. No timer watches the deadline: Pending compares it with the clock and turns
 * an expired one into a request, so the limit takes effect only when somebody polls.
 */
#include "engine/app/StopRequest.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace engine {
namespace {

std::atomic<int> g_stopReason{0};
std::atomic<std::int64_t> g_stopDeadline{0};  // steady clock nanoseconds; 0: none
std::atomic<void (*)()> g_listener{nullptr};

static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");
static_assert(std::atomic<void (*)()>::is_always_lock_free, "read from a signal handler");

void Notify() {
  if (void (*listener)() = g_listener.load()) listener();
}

std::int64_t SteadyNanos(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

}  // namespace

void StopRequest::Request(Reason reason) {
  int none = 0;
  // Only the change from 0 succeeds: a Signal arriving after WindowClosed neither replaces it nor
  // notifies again.
  if (g_stopReason.compare_exchange_strong(none, static_cast<int>(reason))) Notify();
}

void StopRequest::SetDeadline(std::chrono::steady_clock::time_point deadline) {
  // Never 0, which stands for no deadline.
  g_stopDeadline.store(std::max<std::int64_t>(SteadyNanos(deadline), 1));
  Notify();
}

std::optional<std::chrono::steady_clock::time_point> StopRequest::Deadline() {
  const std::int64_t deadline = g_stopDeadline.load();
  if (deadline == 0) return std::nullopt;
  return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(deadline));
}

void StopRequest::SetListener(void (*listener)()) {
  g_listener.store(listener);
}

StopRequest::Reason StopRequest::Pending() {
  if (const int reason = g_stopReason.load(std::memory_order_relaxed); reason != 0) {
    return static_cast<Reason>(reason);
  }
  const std::int64_t deadline = g_stopDeadline.load(std::memory_order_relaxed);
  if (deadline == 0 || SteadyNanos(std::chrono::steady_clock::now()) < deadline) {
    return Reason::None;
  }
  Request(Reason::TimeLimit);
  // Read again because another thread may have stored its reason first, and that one is kept.
  return static_cast<Reason>(g_stopReason.load());
}

void StopRequest::Reset() {
  // The deadline goes first. In the other order, a Pending call between the two stores could raise
  // the expired limit again. The listener stays set.
  g_stopDeadline.store(0);
  g_stopReason.store(0);
}

const char* StopRequest::Describe(Reason reason) {
  switch (reason) {
    case Reason::Signal:
      return "a stop signal";
    case Reason::WindowClosed:
      return "the window was closed";
    case Reason::TimeLimit:
      return "the wall-clock limit";
    case Reason::None:
      break;
  }
  return "";
}

}  // namespace engine
