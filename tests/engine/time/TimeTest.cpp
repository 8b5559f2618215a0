/*
 * Checks how Time turns the readings given to BeginFrame into deltas and totals. The step from the
 * last accepted reading is the unscaled delta; times the scale it is the game delta, and those add
 * up to time().
 */
#include <gtest/gtest.h>

#include <limits>

#include "LogCapture.h"
#include "engine/time/Time.h"

namespace {

using engine::Time;

TEST(Time, FirstFrameHasNoDelta) {
  Time time;
  EXPECT_EQ(time.frameCount(), 0);
  // The first reading only sets the base, so starting at 3.0 does not count as three seconds of
  // play.
  time.BeginFrame(3.0);
  EXPECT_EQ(time.frameCount(), 1);
  EXPECT_DOUBLE_EQ(time.realtimeSinceStartup(), 3.0);
  EXPECT_DOUBLE_EQ(time.unscaledDeltaTime(), 0.0);
  EXPECT_DOUBLE_EQ(time.deltaTime(), 0.0);
  EXPECT_DOUBLE_EQ(time.time(), 0.0);
}

TEST(Time, ScaleAffectsGameTimeButNotRealTime) {
  Time time;
  time.BeginFrame(0.0);
  time.BeginFrame(0.5);
  ASSERT_TRUE(time.SetTimeScale(2.0));
  // The new scale applies from the next frame on.
  EXPECT_DOUBLE_EQ(time.deltaTime(), 0.5);
  time.BeginFrame(0.75);
  EXPECT_DOUBLE_EQ(time.unscaledDeltaTime(), 0.25);
  EXPECT_DOUBLE_EQ(time.deltaTime(), 0.5);
  ASSERT_TRUE(time.SetTimeScale(0.0));
  time.BeginFrame(1.75);
  EXPECT_DOUBLE_EQ(time.deltaTime(), 0.0);
  EXPECT_DOUBLE_EQ(time.unscaledDeltaTime(), 1.0);
  // The sum of the scaled steps: 0.5 * 1 + 0.25 * 2 + 1.0 * 0 = 1.0, while real time has reached
  // 1.75.
  EXPECT_DOUBLE_EQ(time.time(), 1.0);
  EXPECT_DOUBLE_EQ(time.realtimeSinceStartup(), 1.75);
  EXPECT_EQ(time.frameCount(), 4);
}

TEST(Time, RejectsNegativeAndNonFiniteScales) {
  testsupport::LogCapture capture;
  Time time;
  for (double bad :
       {-0.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(time.SetTimeScale(bad)) << bad;
  }
  EXPECT_DOUBLE_EQ(time.timeScale(), 1.0);
  EXPECT_EQ(capture.Messages(engine::LogType::Warning).size(), 3u);
}

TEST(Time, BackwardOrInvalidReadingsCountAsNoTimePassed) {
  Time time;
  time.BeginFrame(1.0);
  time.BeginFrame(2.0);
  time.BeginFrame(1.5);
  EXPECT_DOUBLE_EQ(time.unscaledDeltaTime(), 0.0);
  EXPECT_DOUBLE_EQ(time.realtimeSinceStartup(), 2.0);
  time.BeginFrame(std::numeric_limits<double>::quiet_NaN());
  EXPECT_DOUBLE_EQ(time.unscaledDeltaTime(), 0.0);
  time.BeginFrame(2.25);
  // Measured from 2.0, the last accepted reading; had 1.5 become the base, this would be 0.75.
  EXPECT_DOUBLE_EQ(time.unscaledDeltaTime(), 0.25);
  EXPECT_DOUBLE_EQ(time.time(), 1.25);
}

}  // namespace
