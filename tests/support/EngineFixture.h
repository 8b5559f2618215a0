/*
 * Builds an engine for each test; a frame advances the clock first and then steps the engine, so
 * the step runs with the new time already set.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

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

  engine::Engine& engine() { return *engine_; }
  engine::HeadlessInput& input() { return *input_; }
  engine::ManualClock& clock() { return *clock_; }

  engine::ManualClock* clock_ = nullptr;
  engine::HeadlessInput* input_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
