#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "PollUntil.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/time/ManualClock.h"

namespace testsupport {

// An engine on a manual clock and headless input, stepped frame by frame.
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() {
    auto clock = std::make_unique<engine::ManualClock>();
    auto input = std::make_unique<engine::HeadlessInput>();
    // Taken before the moves below, which leave both unique_ptrs null; ownership passes to the
    // engine, so these pointers must not be used after it is gone.
    clock_ = clock.get();
    input_ = input.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock), std::move(input));
  }

  void Frame(double seconds = 1.0 / 60.0) {
    clock_->Advance(seconds);
    engine_->Step();
  }
  void Frames(int n, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) Frame(seconds);
  }
  // Frames a millisecond of real time apart until `done` holds (work on other threads: web
  // requests, file writes), at most `limit`; whether it holds.
  template <class Done>
  bool FramesUntil(Done&& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return PollUntil(done, [this] { Frame(); }, limit);
  }

  engine::Engine& engine() { return *engine_; }
  engine::HeadlessInput& input() { return *input_; }
  engine::ManualClock& clock() { return *clock_; }

  engine::ManualClock* clock_ = nullptr;
  engine::HeadlessInput* input_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
