/*
 * Checks that neither clock runs backwards: SystemClock follows real time from about its creation,
 * while ManualClock moves only when told to and warns about each request it refuses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LogCapture.h"
#include "engine/time/ManualClock.h"
#include "engine/time/SystemClock.h"

namespace {

TEST(SystemClock, StartsNearZeroAndNeverGoesBack) {
  engine::SystemClock clock;
  double previous = clock.Now();
  EXPECT_GE(previous, 0.0);
  EXPECT_LT(previous, 1.0);
  for (int i = 0; i < 1000; ++i) {
    const double now = clock.Now();
    ASSERT_GE(now, previous);
    previous = now;
  }
}

TEST(ManualClock, MovesOnlyForward) {
  testsupport::LogCapture capture;
  engine::ManualClock clock(2.0);
  clock.Advance(0.5);
  EXPECT_DOUBLE_EQ(clock.Now(), 2.5);
  clock.Set(10.0);
  EXPECT_DOUBLE_EQ(clock.Now(), 10.0);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  clock.Set(9.0);
  clock.Set(nan);
  clock.Advance(-1.0);
  clock.Advance(nan);
  clock.Advance(inf);
  EXPECT_DOUBLE_EQ(clock.Now(), 10.0);
  // One warning per refused call: 9.0 lies behind 10.0, and the others are NaN, negative, NaN and
  // infinite.
  EXPECT_EQ(capture.Messages(engine::LogType::Warning).size(), 5u);
}

}  // namespace
