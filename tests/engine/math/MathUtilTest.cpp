/*
 * Exercises scalar helpers for interpolation, wrapping, stepping and comparison through small
 * tables of inputs and results. Most effort goes into edges: factors outside 0 to 1, empty ranges,
 * zero or negative lengths, and float rounding near a multiple.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/MathUtil.h"

namespace {

using engine::MathUtil;

TEST(MathUtil, AngleConstantsAreInverse) {
  EXPECT_NEAR(MathUtil::kDeg2Rad * 180.0f, 3.14159265f, 1e-6f);
  EXPECT_NEAR(MathUtil::kDeg2Rad * MathUtil::kRad2Deg, 1.0f, 1e-6f);
}

TEST(MathUtil, ClampAndInterpolation) {
  struct Case {
    float a, b, t, lerp, inverse;
  };
  // inverse is InverseLerp(a, b, lerp): back to the clamped t.
  const Case cases[] = {
      {0, 10, 0.25f, 2.5f, 0.25f}, {0, 10, -1, 0, 0},      {0, 10, 2, 10, 1},
      {10, 0, 0.25f, 7.5f, 0.25f}, {-4, 4, 0.5f, 0, 0.5f}, {3, 3, 0.5f, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.t);
    EXPECT_FLOAT_EQ(MathUtil::Lerp(c.a, c.b, c.t), c.lerp);
    EXPECT_FLOAT_EQ(MathUtil::InverseLerp(c.a, c.b, c.lerp), c.inverse);
  }
  EXPECT_EQ(MathUtil::Clamp(5, 0, 3), 3);
  EXPECT_EQ(MathUtil::Clamp(-5, 0, 3), 0);
  EXPECT_EQ(MathUtil::Clamp01(0.5f), 0.5f);
  EXPECT_EQ(MathUtil::InverseLerp(0, 10, 20), 1.0f);
}

// The result lies in [0, length), also for negative input: -10 with length 360 gives 350. A length
// of zero or less gives 0.
TEST(MathUtil, RepeatStaysInHalfOpenRange) {
  struct Case {
    float t, length, expected;
  };
  const Case cases[] = {
      {370, 360, 10},   {-10, 360, 350}, {720, 360, 0},    {-720, 360, 0}, {359.5f, 360, 359.5f},
      {-1e-9f, 360, 0}, {5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f}, {3, 0, 0},      {3, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Repeat(" << c.t << ", " << c.length << ")");
    const float r = MathUtil::Repeat(c.t, c.length);
    EXPECT_NEAR(r, c.expected, 1e-4f);
    // With a length of zero or less the half-open range is empty, so no result could pass these
    // bounds.
    if (c.length > 0) {
      EXPECT_GE(r, 0.0f);
      EXPECT_LT(r, c.length);
    }
  }
  // Rounding just below a multiple must not give a negative remainder or length itself.
  for (float t : {719.99994f, -360.00003f, 1079.9999f, -1e-30f}) {
    // Adding 360 to -1e-30 rounds to exactly 360 in float, which is outside the range, so a plain
    // "add length when negative" is not enough.
    const float r = MathUtil::Repeat(t, 360);
    EXPECT_GE(r, 0.0f) << t;
    EXPECT_LT(r, 360.0f) << t;
  }
}

// The pattern repeats after twice the length. With length 2, 3 folds back to 4 - 3 = 1, and -1
// mirrors to 1.
TEST(MathUtil, PingPongBouncesBetweenZeroAndLength) {
  struct Case {
    float t, expected;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}, {-1, 1}, {2.5f, 1.5f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(MathUtil::PingPong(c.t, 2), c.expected, 1e-5f) << c.t;
  }
  EXPECT_EQ(MathUtil::PingPong(3, 0), 0.0f);
}

// `maxDelta` is a distance, applied towards the target in either direction: 10 towards 0 by 3
// gives 7. A step longer than the gap lands on the target.
TEST(MathUtil, MoveTowardsNeverOvershoots) {
  struct Case {
    float current, target, maxDelta, expected;
  };
  const Case cases[] = {
      {0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, -1, 0.25f, -0.25f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MathUtil::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
  }
}

// Follows 3t² - 2t³ with t clamped, so 0.25 between 0 and 1 gives 0.15625.
TEST(MathUtil, SmoothStepHasFlatEnds) {
  EXPECT_EQ(MathUtil::SmoothStep(2, 6, 0), 2.0f);
  EXPECT_EQ(MathUtil::SmoothStep(2, 6, 1), 6.0f);
  EXPECT_FLOAT_EQ(MathUtil::SmoothStep(2, 6, 0.5f), 4.0f);
  EXPECT_FLOAT_EQ(MathUtil::SmoothStep(0, 1, 0.25f), 0.15625f);
  EXPECT_EQ(MathUtil::SmoothStep(2, 6, -3), 2.0f);
  EXPECT_EQ(MathUtil::SmoothStep(2, 6, 3), 6.0f);
}

// The tolerance grows with the values: a gap of 0.5 passes at a million, while 0.001 fails at 1.
// Near zero a small fixed allowance remains, so 1e-7 still matches 0. NaN matches nothing here.
TEST(MathUtil, ApproximatelyIsRelative) {
  EXPECT_TRUE(MathUtil::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(MathUtil::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(MathUtil::Approximately(1.0f, 1.001f));
  EXPECT_TRUE(MathUtil::Approximately(0.0f, 1e-7f));
  EXPECT_FALSE(MathUtil::Approximately(0.0f, 1e-4f));
  EXPECT_FALSE(MathUtil::Approximately(0.0f, std::numeric_limits<float>::quiet_NaN()));
}

}  // namespace
