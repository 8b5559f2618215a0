/*
 * Checks the two, three and four component vectors: axis directions, normalising, interpolation,
 * angles and component-wise helpers. Results that should involve no rounding are compared with
 * EXPECT_EQ, the others with ApproxEqual or EXPECT_NEAR. Limits matter as much as ordinary values
 * here, so zero vectors, opposite vectors and parameters outside 0..1 appear in the tables. Much
 * of the Vector2 behaviour is checked beside its Vector3 counterpart, so the two stay in step.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

TEST(Vector3, AxesAreLeftHandedYUp) {
  // With x right and y up, their cross product is +z, and this engine calls that forward. Swapping
  // the operands would flip the sign.
  EXPECT_EQ(Vector3::Cross(Vector3::Right, Vector3::Up), Vector3::Forward);
  EXPECT_EQ(Vector3::Cross(Vector3::Up, Vector3::Forward), Vector3::Right);
  EXPECT_EQ(Vector3::Up, -Vector3::Down);
  EXPECT_EQ(Vector3::Right, -Vector3::Left);
  EXPECT_EQ(Vector3::Forward, -Vector3::Back);
  EXPECT_EQ(Vector3::One - Vector3::Zero, Vector3(1, 1, 1));
  EXPECT_EQ(Vector2::Up + Vector2::Right, Vector2::One);
  EXPECT_EQ(Vector2::Left + Vector2::Down, -Vector2::One);
}

TEST(Vector3, NormalizedIsUnitOrZero) {
  const Vector3 cases[] = {{3, 0, 4}, {0, -2, 0}, {1e-4f, 0, 0}, {1e4f, 1e4f, -1e4f}};
  for (Vector3 v : cases) {
    EXPECT_NEAR(v.Normalized().Magnitude(), 1.0f, 1e-6f);
    // The tolerance is wide because acos is steep near 1: a dot product one float step below 1
    // already reads as about 0.02 degrees.
    EXPECT_NEAR(Vector3::Angle(v, v.Normalized()), 0.0f, 0.03f);
  }
  // Vectors this short count as zero, while the 1e-4 row above must still normalise. The cutoff
  // has to lie between the two lengths.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero);
  EXPECT_EQ(Vector3::Zero.Normalized(), Vector3::Zero);
  EXPECT_EQ(Vector2(0, 0).Normalized(), Vector2::Zero);
  EXPECT_TRUE(engine::ApproxEqual(Vector2(-3, 4).Normalized(), Vector2(-0.6f, 0.8f)));
}

TEST(Vector3, LerpClampsAndHitsEndpointsExactly) {
  // The z values differ widely in size on purpose. Computing a + (b - a) * t at t = 1 would lose
  // digits and give about -0.01001 instead of -0.01.
  const Vector3 a{0.1f, -7.3f, 1e3f};
  const Vector3 b{3.7f, 0.2f, -0.01f};
  EXPECT_EQ(Vector3::Lerp(a, b, 0), a);
  EXPECT_EQ(Vector3::Lerp(a, b, 1), b);
  EXPECT_EQ(Vector3::Lerp(a, b, 2), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -1), a);
  EXPECT_TRUE(engine::ApproxEqual(Vector3::Lerp(a, b, 0.5f), (a + b) * 0.5f, 1e-4f));
  // The unclamped form runs past both ends in a straight line: t = 2 doubles the step and t = -1
  // mirrors it.
  EXPECT_TRUE(engine::ApproxEqual(Vector3::LerpUnclamped({0, 0, 0}, {1, 2, 3}, 2), {2, 4, 6}));
  EXPECT_TRUE(engine::ApproxEqual(Vector3::LerpUnclamped({0, 0, 0}, {1, 2, 3}, -1), {-1, -2, -3}));
  EXPECT_EQ(Vector2::Lerp({1, 1}, {3, 5}, 7), Vector2(3, 5));
  EXPECT_TRUE(engine::ApproxEqual(Vector2::LerpUnclamped({1, 1}, {3, 5}, 1.5f), {4, 7}));
}

TEST(Vector3, MoveTowardsStopsAtTarget) {
  struct Case {
    Vector3 from, to;
    float maxDelta;
    Vector3 expected;
  };
  // The distance from the origin to (3, 4, 0) is 5, so a step of 2.5 goes halfway. Steps of 5 and
  // 100 both end on the target without passing it, and equal points must not lead to a division by
  // zero distance.
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}}, {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
      {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},  {{0, 0, 0}, {3, 4, 0}, 100, {3, 4, 0}},
      {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    const Vector3 got = Vector3::MoveTowards(c.from, c.to, c.maxDelta);
    EXPECT_TRUE(engine::ApproxEqual(got, c.expected)) << testing::PrintToString(got);
  }
  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 10), Vector2(3, 4));
  EXPECT_TRUE(engine::ApproxEqual(Vector2::MoveTowards({0, 0}, {3, 4}, 1), {0.6f, 0.8f}));
}

TEST(Vector3, AngleIsUnsignedDegrees) {
  struct Case {
    Vector3 a, b;
    float degrees;
  };
  // A zero vector gives 0 by convention. The two tiny rows belong together: two vectors of length
  // 1e-9 count as having no angle, but one paired with a unit vector still gives 90. Rejecting
  // short vectors one by one would break the last row.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, 90}, {{1, 0, 0}, {-1, 0, 0}, 180},      {{1, 0, 0}, {5, 0, 0}, 0},
      {{1, 0, 0}, {1, 1, 0}, 45}, {{0, 0, 2}, {0, -3, -3}, 135},     {{0, 0, 0}, {1, 2, 3}, 0},
      {{1, 2, 3}, {0, 0, 0}, 0},  {{1e-9f, 0, 0}, {0, 1e-9f, 0}, 0}, {{1e-9f, 0, 0}, {0, 1, 0}, 90},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.degrees, 1e-3f) << testing::PrintToString(c.a);
    EXPECT_NEAR(Vector3::Angle(c.b, c.a), c.degrees, 1e-3f);
  }
  // Nearly parallel vectors: the clamp keeps acos in its domain.
  EXPECT_EQ(Vector3::Angle({0.3f, 0.3f, 0.3f}, {0.6f, 0.6f, 0.6f}), 0.0f);
}

TEST(Vector2, SignedAngleIsPositiveCounterClockwise) {
  struct Case {
    Vector2 a, b;
    float degrees;
  };
  // Turning from x to y is positive and the way back is negative. Exactly opposite vectors give
  // +180.
  const Case cases[] = {
      {{1, 0}, {0, 1}, 90}, {{0, 1}, {1, 0}, -90},  {{1, 0}, {-1, 0}, 180},
      {{1, 0}, {1, 1}, 45}, {{1, 0}, {1, -1}, -45}, {{0, 0}, {1, 0}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Vector2::SignedAngle(c.a, c.b), c.degrees, 1e-3f);
    // The unsigned angle is the same value without its sign, so both functions share one table.
    EXPECT_NEAR(Vector2::Angle(c.a, c.b), std::fabs(c.degrees), 1e-3f);
  }
}

TEST(Vector3, ClampMagnitudeKeepsDirection) {
  EXPECT_TRUE(engine::ApproxEqual(Vector3::ClampMagnitude({3, 0, 4}, 1), {0.6f, 0, 0.8f}));
  // A vector exactly at the limit comes back unchanged, with no rounding from a needless rescale.
  EXPECT_EQ(Vector3::ClampMagnitude({3, 0, 4}, 5), Vector3(3, 0, 4));
  EXPECT_EQ(Vector3::ClampMagnitude({3, 0, 4}, 0), Vector3::Zero);
  // A negative limit acts as 0 and does not reverse the vector.
  EXPECT_EQ(Vector3::ClampMagnitude({3, 0, 4}, -2), Vector3::Zero);
  EXPECT_TRUE(engine::ApproxEqual(Vector2::ClampMagnitude({0, -10}, 2), {0, -2}));
}

TEST(Vector3, ComponentWiseHelpers) {
  EXPECT_EQ(Vector3::Min({1, -2, 3}, {0, 5, 3}), Vector3(0, -2, 3));
  EXPECT_EQ(Vector3::Max({1, -2, 3}, {0, 5, 3}), Vector3(1, 5, 3));
  EXPECT_EQ(Vector3::Scale({1, -2, 3}, {2, 3, -1}), Vector3(2, -6, -3));
  EXPECT_EQ(Vector2::Min({1, -2}, {0, 5}), Vector2(0, -2));
  EXPECT_EQ(Vector2::Max({1, -2}, {0, 5}), Vector2(1, 5));
  EXPECT_EQ(Vector2::Scale({1, -2}, {2, 3}), Vector2(2, -6));
  EXPECT_EQ(2.0f * Vector3(1, 2, 3), Vector3(2, 4, 6));
  // The z value is 0 when it is left out. The conversion back simply drops z.
  EXPECT_EQ(engine::ToVector3(Vector2(1, 2)), Vector3(1, 2, 0));
  EXPECT_EQ(engine::ToVector3(Vector2(1, 2), 7), Vector3(1, 2, 7));
  EXPECT_EQ(engine::ToVector2(Vector3(1, 2, 3)), Vector2(1, 2));
}

TEST(Vector3, ApproxEqualChecksEveryComponent) {
  // The default tolerance accepts a difference of about 1e-6 but not one of 0.1. The failing rows
  // change the first or the last component, so a comparison that skips either one is caught.
  EXPECT_TRUE(engine::ApproxEqual(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f)));
  EXPECT_FALSE(engine::ApproxEqual(Vector3(1, 2, 3), Vector3(1, 2, 3.1f)));
  EXPECT_FALSE(engine::ApproxEqual(Vector3(1, 2, 3), Vector3(1.1f, 2, 3)));
  EXPECT_TRUE(engine::ApproxEqual(Vector3(1, 2, 3), Vector3(1.05f, 2, 3), 0.1f));
  EXPECT_FALSE(engine::ApproxEqual(Vector2(1, 2), Vector2(1, 2.1f)));
  EXPECT_FALSE(engine::ApproxEqual(Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4.1f)));
}

TEST(Vector3, SlerpTurnsDirectionAndBlendsLength) {
  struct Case {
    Vector3 a, b;
    float t;
    Vector3 expected;
  };
  // This is the sine and cosine of 45 degrees, the components of a unit vector halfway between two
  // axes.
  const float h = std::sqrt(0.5f);
  // Direction and length are blended separately. For lengths 2 and 4 the middle has length 3 at 45
  // degrees, so its components are 3 * h. A straight blend would give (1, 2, 0).
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 1}, 0.5f, {h, 0, h}},     {{2, 0, 0}, {0, 4, 0}, 0.5f, {3 * h, 3 * h, 0}},
      {{1, 0, 0}, {0, 0, 1}, 0, {1, 0, 0}},        {{1, 0, 0}, {0, 0, 1}, 3, {0, 0, 1}},
      {{1, 0, 0}, {5, 0, 0}, 0.5f, {3, 0, 0}},      // same direction: linear
      {{0, 0, 0}, {0, 2, 0}, 0.25f, {0, 0.5f, 0}},  // zero vector: linear
  };
  for (const Case& c : cases) {
    const Vector3 got = Vector3::Slerp(c.a, c.b, c.t);
    EXPECT_TRUE(engine::ApproxEqual(got, c.expected)) << testing::PrintToString(got);
  }
  // Opposite vectors still turn (through some perpendicular), never through zero.
  const Vector3 mid = Vector3::Slerp({0, 0, 2}, {0, 0, -2}, 0.5f);
  // The length stays 2 halfway round, and the angle of 90 degrees fixes the arc without saying
  // which perpendicular was chosen.
  EXPECT_NEAR(mid.Magnitude(), 2.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Angle(mid, Vector3::Forward), 90.0f, 1e-3f);
}

TEST(Vector4, ArithmeticDotLerp) {
  const Vector4 a{1, 2, 3, 4};
  const Vector4 b{-1, 0, 2, 0.5f};
  EXPECT_EQ(a + b, Vector4(0, 2, 5, 4.5f));
  EXPECT_EQ(a - b, Vector4(2, 2, 1, 3.5f));
  EXPECT_EQ(a * 2, Vector4(2, 4, 6, 8));
  EXPECT_EQ(a / 2, Vector4(0.5f, 1, 1.5f, 2));
  EXPECT_EQ(-a, Vector4(-1, -2, -3, -4));
  // The sum is -1 + 0 + 6 + 2 = 7, so w takes part like the other components.
  EXPECT_EQ(Vector4::Dot(a, b), 7.0f);
  EXPECT_EQ(Vector4::Lerp(a, b, 1), b);
  // The parameter is clamped as in the smaller vectors, so -3 gives the start point.
  EXPECT_EQ(Vector4::Lerp(a, b, -3), a);
  EXPECT_TRUE(engine::ApproxEqual(Vector4::Lerp(a, b, 0.5f), {0, 1, 2.5f, 2.25f}));
  EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1), Vector4(1, 2, 3, 1));
}

}  // namespace
