/*
 * Checks rays and planes, which work together through Plane::Raycast. Ray normalises its
 * direction, so the t that Raycast returns is a distance in world units and can be passed to
 * GetPoint.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"

namespace {

using engine::Plane;
using engine::Ray;
using engine::Vector3;

TEST(Ray, DirectionIsNormalised) {
  const Ray r({1, 2, 3}, {0, 0, 10});
  EXPECT_EQ(r.origin(), Vector3(1, 2, 3));
  EXPECT_EQ(r.direction(), Vector3::Forward);
  EXPECT_EQ(r.GetPoint(4), Vector3(1, 2, 7));
  EXPECT_TRUE(engine::ApproxEqual(Ray({0, 0, 0}, {3, 4, 0}).GetPoint(10), {6, 8, 0}));
  // A zero direction stays zero, so the ray never leaves its origin and no NaN appears.
  EXPECT_EQ(Ray({1, 1, 1}, Vector3::Zero).GetPoint(5), Vector3(1, 1, 1));
}

TEST(Plane, SignedDistance) {
  const Plane ground(Vector3::Up, Vector3(0, 2, 0));  // y = 2
  EXPECT_EQ(ground.normal(), Vector3::Up);
  // The stored distance is minus the dot product of normal and point, so the signed distance is
  // dot(normal, p) + distance: 7 - 2 = 5.
  EXPECT_EQ(ground.distance(), -2.0f);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 7, -3}), 5.0f);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({0, -1, 0}), -3.0f);
  const Plane scaled(Vector3(0, 0, 4), 3.0f);  // the normal is normalised: z = -3
  EXPECT_EQ(scaled.normal(), Vector3::Forward);
  EXPECT_FLOAT_EQ(scaled.GetDistanceToPoint({0, 0, -3}), 0.0f);
}

TEST(Plane, RaycastFindsTheCrossing) {
  const Plane ground(Vector3::Up, Vector3::Zero);
  struct Case {
    Ray ray;
    bool hit;
    float t;
  };
  const Case cases[] = {
      {Ray({0, 10, 0}, {0, -1, 0}), true, 10},
      {Ray({0, 10, 0}, {3, -4, 0}), true, 12.5f},  // slanted: t is along the unit direction
      {Ray({0, -5, 0}, {0, 1, 0}), true, 5},       // from below
      {Ray({0, 10, 0}, {0, 1, 0}), false, -10},    // pointing away: behind the origin
      {Ray({0, 0, 0}, {1, -1, 0}), true, 0},       // starting on the plane
      {Ray({0, 10, 0}, {1, 0, 0}), false, 0},      // parallel
      {Ray({0, 0, 0}, {0, 0, 1}), false, 0},       // in the plane
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.ray.origin()) +
                 testing::PrintToString(c.ray.direction()));
    // No case expects -123, so this start value shows that Raycast writes t on a miss as well.
    float t = -123;
    EXPECT_EQ(ground.Raycast(c.ray, &t), c.hit);
    EXPECT_NEAR(t, c.t, 1e-5f);
    if (c.hit) {
      EXPECT_NEAR(c.ray.GetPoint(t).y, 0, 1e-5f);
    }
  }
}

}  // namespace
