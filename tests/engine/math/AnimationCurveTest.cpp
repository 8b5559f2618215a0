/*
 * Evaluates keyframe curves between, at and beyond their keys, and checks growth of an
 * axis-aligned box. Keys are given as time, value, incoming slope and outgoing slope, and a
 * segment uses the outgoing slope of its left key and the incoming slope of its right one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"

namespace {

using engine::AnimationCurve;

TEST(AnimationCurveTest, HermiteBetweenKeysConstantOutside) {
  const AnimationCurve linear{{0, 0, 1, 1}, {1, 1, 1, 1}};
  // With flat slopes the segment is 3t² - 2t³, so at 0.25 it gives 0.1875 - 0.03125 = 0.15625.
  const AnimationCurve easeInOut{{0, 0, 0, 0}, {1, 1, 0, 0}};
  const AnimationCurve overshoot{{0, 0, 0, 1}, {0.4f, 2, 1, 1}, {1, 1, 1, 0}};
  struct Case {
    const AnimationCurve* curve;
    float t;
    float value;
  } cases[] = {
      {&linear, 0.25f, 0.25f},
      {&linear, -1, 0},
      {&linear, 2, 1},
      {&easeInOut, 0.5f, 0.5f},
      {&easeInOut, 0.25f, 0.15625f},
      {&overshoot, 0.4f, 2},
      {&overshoot, 1, 1},
      {&overshoot, 0, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.value, 1e-5f) << c.t;
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

// Keys are added at times 1, 0 and 0.5, so the one with value 5 must end up in the middle.
TEST(AnimationCurveTest, KeysStaySortedByTime) {
  AnimationCurve c;
  c.AddKey({1, 10});
  c.AddKey({0, 0});
  c.AddKey({0.5f, 5});
  ASSERT_EQ(c.keys().size(), 3u);
  EXPECT_EQ(c.keys()[1].value, 5);
  EXPECT_NEAR(c.Evaluate(0.5f), 5, 1e-6f);
}

TEST(BoundsTest, EncapsulateGrowsFromTheStart) {
  engine::Bounds b({0, 0, 0}, {0, 0, 0});
  b.Encapsulate(engine::Vector3{2, -1, 0});
  // The arguments are centre and size: centre (-1, 0, 0) with size 2 spans -2 to 0 in x and -1 to
  // 1 in y and z.
  b.Encapsulate(engine::Bounds({-1, 0, 0}, {2, 2, 2}));
  EXPECT_EQ(b.min(), (engine::Vector3{-2, -1, -1}));
  EXPECT_EQ(b.max(), (engine::Vector3{2, 1, 1}));
  EXPECT_TRUE(b.Contains({2, 1, 1}));
  EXPECT_FALSE(b.Contains({2.1f, 0, 0}));
}

}  // namespace

namespace {

TEST(AnimationCurveTest, TheTweensLinearCurveIsTheIdentityAndOthersAreNot) {
  const AnimationCurve linear{{0, 0, 0, 1}, {1, 1, 1, 0}};
  // The steeper start adds t(1 - t)² to the straight line, giving 0.625 at 0.5, so it stays above
  // t between the keys.
  const AnimationCurve steep{{0, 0, 0, 2}, {1, 1, 1, 0}};
  AnimationCurve grown{{0, 0, 0, 1}, {1, 1, 1, 0}};
  // Starts as the identity, which would give 0.5 at 0.5; the added key must take effect and give
  // 0.9.
  grown.AddKey({0.5f, 0.9f, 0, 0});
  for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
    EXPECT_FLOAT_EQ(linear.Evaluate(t), t);
    EXPECT_GT(steep.Evaluate(t), t);
  }
  EXPECT_FLOAT_EQ(grown.Evaluate(0.5f), 0.9f);
  // At and beyond its ends it holds the end values, as any curve does (NaN: the first one).
  for (const AnimationCurve* c : {&linear, &steep}) {
    EXPECT_FLOAT_EQ(c->Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c->Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c->Evaluate(1), 1);
    EXPECT_FLOAT_EQ(c->Evaluate(2), 1);
    EXPECT_FLOAT_EQ(c->Evaluate(std::nanf("")), 0);
  }
}

}  // namespace
