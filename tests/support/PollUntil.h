#pragma once

#include <chrono>
#include <thread>

namespace testsupport {

// The tests' one deadline loop: calls `step` (a frame, a delivery of finished requests) `interval`
// of real time apart until `done` holds or `limit` has passed, and says whether `done` holds.
// Work on another thread or process is waited for this way, never by a fixed sleep.
template <class Done, class Step>
bool PollUntil(Done&& done, Step&& step, std::chrono::milliseconds limit = std::chrono::seconds(5),
               std::chrono::milliseconds interval = std::chrono::milliseconds(1)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(interval);
    step();
  }
  return true;
}

// Waits until `done` holds, at most `limit`.
template <class Done>
bool WaitUntil(Done&& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  return PollUntil(done, [] {}, limit);
}

}  // namespace testsupport
