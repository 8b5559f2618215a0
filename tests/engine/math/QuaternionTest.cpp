/*
 * Pins down the rotation conventions of the quaternion type: the order of the Euler angles, the
 * direction of positive turns and the order of composition. Many tests compare rotations by
 * SameRotation or by their effect on vectors, since q and -q turn vectors alike and different
 * Euler angles can describe one rotation. Factories such as Euler, AngleAxis, LookRotation and
 * FromToRotation are checked against each other and against known images of the axes. Zero,
 * parallel and opposite inputs have fixed results here, so changing a fallback in the
 * implementation shows up as a failure.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using mathtest::SameRotation;

TEST(Quaternion, DefaultIsIdentity) {
  EXPECT_EQ(Quaternion(), Quaternion::Identity);
  EXPECT_EQ(Quaternion() * Vector3(1, 2, 3), Vector3(1, 2, 3));
}

// Known rotations of the axes; the combined rows only come out right with z applied first,
// then x, then y.
TEST(Quaternion, EulerRotatesVectorsZThenXThenY) {
  struct Case {
    Vector3 euler, in, out;
  };
  const Case cases[] = {
      {{0, 90, 0}, Vector3::Forward, Vector3::Right},
      {{0, 90, 0}, Vector3::Right, Vector3::Back},
      {{90, 0, 0}, Vector3::Forward, Vector3::Down},
      {{90, 0, 0}, Vector3::Up, Vector3::Forward},
      {{0, 0, 90}, Vector3::Right, Vector3::Up},
      {{0, 0, 90}, Vector3::Up, Vector3::Left},
      {{0, 180, 0}, {1, 2, 3}, {-1, 2, -3}},
      {{90, 90, 0}, Vector3::Forward, Vector3::Down},   // x then y
      {{90, 90, 0}, Vector3::Up, Vector3::Right},       // x: up->forward, y: forward->right
      {{90, 0, 90}, Vector3::Right, Vector3::Forward},  // z: right->up, x: up->forward
      {{0, 90, 90}, Vector3::Right, Vector3::Up},       // z: right->up, y keeps up
      {{0, 90, 90}, Vector3::Up, Vector3::Forward},     // z: up->left, y: left->forward
      {{90, 90, 90}, Vector3::Right, Vector3::Right},   // z: ->up, x: ->forward, y: ->right
      {{-90, 0, 0}, Vector3::Forward, Vector3::Up},
      {{0, -90, 0}, Vector3::Forward, Vector3::Left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.euler) + " * " + testing::PrintToString(c.in));
    // The quarter turns have exact images among the axes, so a wrong sign or order gives a clearly
    // different axis and not a small error.
    const Vector3 got = Quaternion::Euler(c.euler) * c.in;
    EXPECT_TRUE(engine::ApproxEqual(got, c.out)) << testing::PrintToString(got);
  }
}

TEST(Quaternion, EulerIsComposedAboutFixedAxes) {
  const Vector3 e{31, -47, 112};
  // The rightmost factor acts first, so this product turns about z, then x, then y, with the axes
  // staying fixed. Uneven angles are used because a wrong order could go unnoticed with symmetric
  // ones.
  const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::Up) *
                              Quaternion::AngleAxis(e.x, Vector3::Right) *
                              Quaternion::AngleAxis(e.z, Vector3::Forward);
  EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed));
  // The dot product of a quaternion with itself is its squared length, so this checks that Euler
  // returns a unit quaternion.
  EXPECT_NEAR(Quaternion::Dot(Quaternion::Euler(e), Quaternion::Euler(e)), 1.0f, 1e-6f);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  // x kept inside (-90, 90) (mod 360): outside it the same rotation has other angles.
  const Vector3 cases[] = {
      {0, 0, 0},      {10, 20, 30},    {45, 0, 0},     {0, 45, 0},
      {0, 0, 45},     {80, 170, 5},    {-80, 10, 350}, {30, 270, 180},
      {89, 1, 1},     {-89, 359, 359}, {0, 359.5f, 0}, {1, 0, 359},
      {60, 300, 120}, {-45, -45, -45}, {5, 185, 95},   {0.01f, 0.02f, 0.03f},
  };
  for (Vector3 in : cases) {
    SCOPED_TRACE(testing::PrintToString(in));
    const Vector3 out = Quaternion::Euler(in).EulerAngles();
    // The range is half open: 360 itself must come out as 0.
    for (float angle : {out.x, out.y, out.z}) {
      EXPECT_GE(angle, 0.0f);
      EXPECT_LT(angle, 360.0f);
    }
    // Angles are compared around the circle. An input of -80 comes back near 280, and an input of
    // 0 may come back just below 360; both are right.
    EXPECT_LT(mathtest::AngleGap(out.x, in.x), 0.01f) << out.x;
    EXPECT_LT(mathtest::AngleGap(out.y, in.y), 0.01f) << out.y;
    EXPECT_LT(mathtest::AngleGap(out.z, in.z), 0.01f) << out.z;
  }
}

TEST(Quaternion, EulerAnglesAreInZeroTo360) {
  struct Case {
    Vector3 in, out;
  };
  // Whole turns drop out: 720 + 15 becomes 15, and -735 becomes -735 + 1080 = 345. The last row is
  // a tiny negative angle, which must wrap to just under 360 and not round up to it.
  const Case cases[] = {
      {{-30, -45, -60}, {330, 315, 300}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, 720 + 15, -720 - 15}, {0, 15, 345}},
      {{0, -0.001f, 0}, {0, 359.999f, 0}},
  };
  for (const Case& c : cases) {
    const Vector3 got = Quaternion::Euler(c.in).EulerAngles();
    // The plain comparison fails when rounding puts an angle on the other side of the wrap, such
    // as 359.9999 for an expected 0. The second half accepts that case by measuring the gap on the
    // circle.
    EXPECT_TRUE(engine::ApproxEqual(got, c.out, 2e-3f) ||
                (mathtest::AngleGap(got.x, c.out.x) < 2e-3f &&
                 mathtest::AngleGap(got.y, c.out.y) < 2e-3f &&
                 mathtest::AngleGap(got.z, c.out.z) < 2e-3f))
        << testing::PrintToString(got);
    for (float angle : {got.x, got.y, got.z}) {
      EXPECT_GE(angle, 0.0f);
      EXPECT_LT(angle, 360.0f);
    }
  }
}

TEST(Quaternion, EulerAnglesGiveTheSameRotationEverywhere) {
  // Including x outside (-90, 90) and at the gimbal lock, where the angles themselves differ.
  const Vector3 cases[] = {
      {90, 30, 20}, {-90, 30, 20}, {270, 0, 45},    {120, 10, 10},
      {180, 0, 0},  {90, 0, 0},    {135, 200, 300}, {89.99f, 40, 50},
  };
  for (Vector3 in : cases) {
    SCOPED_TRACE(testing::PrintToString(in));
    const Quaternion q = Quaternion::Euler(in);
    const Vector3 out = q.EulerAngles();
    // The tolerance is wide because near x = 90 the y and z angles are hard to tell apart, and
    // small errors in the quaternion grow when they are extracted.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(out), q, 0.05f)) << testing::PrintToString(out);
    for (float angle : {out.x, out.y, out.z}) {
      EXPECT_GE(angle, 0.0f);
      EXPECT_LT(angle, 360.0f);
    }
  }
  // At the lock the turn about the vertical lands in y.
  const Vector3 locked = Quaternion::Euler(90, 30, 20).EulerAngles();
  EXPECT_NEAR(locked.x, 90, 1e-3f);
  EXPECT_NEAR(locked.z, 0, 1e-3f);
  EXPECT_NEAR(locked.y, 10, 1e-2f);
}

TEST(Quaternion, CompositionAppliesRightOperandFirst) {
  const Quaternion a = Quaternion::Euler(0, 90, 0);
  const Quaternion b = Quaternion::Euler(90, 0, 0);
  const Vector3 v{0.3f, -1.2f, 2.0f};
  EXPECT_TRUE(engine::ApproxEqual((a * b) * v, a * (b * v)));
  // Here b tilts forward to down first, and the turn about the vertical then leaves down where it
  // is. In the swapped product a takes forward to right, which the tilt about x leaves alone.
  EXPECT_TRUE(engine::ApproxEqual((a * b) * Vector3::Forward, Vector3::Down));
  EXPECT_TRUE(engine::ApproxEqual((b * a) * Vector3::Forward, Vector3::Right));
}

TEST(Quaternion, RotationKeepsLengthAndMatchesMatrix) {
  const Quaternion q = Quaternion::Euler(17, -140, 63);
  const engine::Matrix4x4 m = engine::Matrix4x4::Rotate(q);
  const Vector3 cases[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, -4, 12}, {-0.5f, 0.25f, 8}};
  for (Vector3 v : cases) {
    const Vector3 r = q * v;
    EXPECT_NEAR(r.Magnitude(), v.Magnitude(), 1e-4f);
    // The quaternion and the matrix made from it rotate by separate code paths, so this guards
    // against one of them using the transposed rotation.
    EXPECT_TRUE(engine::ApproxEqual(r, m.MultiplyVector(v), 1e-4f));
  }
}

TEST(Quaternion, InverseUndoes) {
  const Quaternion q = Quaternion::Euler(25, 70, -130);
  const Vector3 v{1, 2, 3};
  EXPECT_TRUE(engine::ApproxEqual(q.Inverse() * (q * v), v, 1e-5f));
  // The order of the factors does not matter for a quaternion and its own inverse, but the product
  // may be off identity by rounding, hence the tolerant comparison.
  EXPECT_TRUE(SameRotation(q * q.Inverse(), Quaternion::Identity));
  // A scaled quaternion stands for the same rotation; its inverse undoes it.
  const Quaternion scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
  // The product is normalised first, so that only the rotation is tested and not the length that
  // Inverse gives back for a quaternion three times too long.
  EXPECT_TRUE(SameRotation((scaled * scaled.Inverse()).Normalized(), Quaternion::Identity));
  // A zero quaternion has no inverse. Identity is the agreed answer, so callers get no division by
  // zero.
  EXPECT_EQ(Quaternion(0, 0, 0, 0).Inverse(), Quaternion::Identity);
}

TEST(Quaternion, NormalizedHasUnitLength) {
  const Quaternion n = Quaternion(1, 2, 3, 4).Normalized();
  EXPECT_NEAR(Quaternion::Dot(n, n), 1.0f, 1e-6f);
  // Zero has no direction to keep, so it falls back to identity, the same as Inverse does.
  EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity);
}

TEST(Quaternion, AngleAxisTurnsAboutAnyAxis) {
  struct Case {
    float angle;
    Vector3 axis, in, out;
  };
  // The 360 degree row gives a quaternion with w near -1 instead of 1, yet it must leave the
  // vector in place. In the 120 degree row x goes to y, y to z and z to x.
  const Case cases[] = {
      {90, {0, 1, 0}, Vector3::Forward, Vector3::Right},
      {90, {0, 5, 0}, Vector3::Forward, Vector3::Right},  // axis length does not matter
      {-90, {0, 1, 0}, Vector3::Forward, Vector3::Left},
      {120, {1, 1, 1}, Vector3::Right, Vector3::Up},  // cycles the axes
      {360, {0, 0, 1}, {1, 2, 3}, {1, 2, 3}},
      {45, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}},  // zero axis: no turn
  };
  for (const Case& c : cases) {
    const Vector3 got = Quaternion::AngleAxis(c.angle, c.axis) * c.in;
    EXPECT_TRUE(engine::ApproxEqual(got, c.out)) << testing::PrintToString(got);
  }
}

TEST(Quaternion, AngleBetweenRotations) {
  struct Case {
    Quaternion a, b;
    float degrees;
  };
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  // The result is the smallest turn between the two, so it stays within 0 to 180: a 270 degree
  // turn counts as 90.
  const Case cases[] = {
      {Quaternion::Identity, Quaternion::Euler(0, 90, 0), 90},
      {Quaternion::Identity, Quaternion::Euler(0, 270, 0), 90},  // the short way round
      {Quaternion::Identity, Quaternion::Euler(180, 0, 0), 180},
      {q, q, 0},
      {q, {-q.x, -q.y, -q.z, -q.w}, 0},  // same rotation
      {q, q * Quaternion::AngleAxis(0.05f, {1, 1, 0}), 0.05f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.degrees, 1e-3f);
  }
}

TEST(Quaternion, SlerpFollowsTheShortArc) {
  const Quaternion a = Quaternion::Identity;
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0), a));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1), b));
  // The parameter is clamped to 0..1, so 5 and -5 give the end points and do not turn past them.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 5), b));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -5), a));
  // -b is b: the result must still go 45 degrees the short way, not 135 the long way.
  const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Evenly spaced: a quarter of 300 degrees the short way (60) is 15.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Quaternion::Euler(0, 300, 0), 0.25f),
                           Quaternion::Euler(0, -15, 0)));
  // Nearly equal inputs (the linear branch) still give a unit quaternion.
  const Quaternion near = Quaternion::Slerp(a, Quaternion::Euler(0, 0.01f, 0), 0.5f);
  // Blending the components in a straight line cuts inside the unit sphere, so that branch has to
  // normalise its result.
  EXPECT_NEAR(Quaternion::Dot(near, near), 1.0f, 1e-6f);
  EXPECT_TRUE(SameRotation(near, Quaternion::Euler(0, 0.005f, 0), 1e-3f));
}

TEST(Quaternion, LookRotationPointsForwardWithUpUp) {
  struct Case {
    Vector3 forward, up;
  };
  // The rows include forwards that are not unit length and ups that are not perpendicular to
  // forward. Forward is met exactly, while up is only a hint that settles the roll.
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}},
      {{1, -1, 1}, {0, 1, 0}}, {{0, 0, 5}, {1, 1, 0}}, {{-2, 0.5f, 3}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.forward));
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_TRUE(engine::ApproxEqual(q * Vector3::Forward, c.forward.Normalized()));
    // The rotated up lies in the plane of forward and up, on up's side.
    const Vector3 up = q * Vector3::Up;
    // The cross product is the normal of the plane through forward and up. A zero dot product says
    // that there is no roll out of that plane, and the next check rules out an upside-down result.
    EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.forward, c.up).Normalized()), 0, 1e-5f);
    EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
  }
  // Without a second argument the up direction is +y, so facing right is a plain quarter turn
  // about the vertical.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Forward), Quaternion::Identity));
}

TEST(Quaternion, LookRotationDegenerateInputs) {
  // A zero forward gives no direction to look in, so the result is identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero), Quaternion::Identity);
  // Straight down with up = +y (a top-down camera): the plain tilt about x.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Down), Quaternion::Euler(90, 0, 0)));
  // Forward is parallel to the default up here too. Only the viewing direction is fixed by this
  // check; the roll is left open.
  EXPECT_TRUE(
      engine::ApproxEqual(Quaternion::LookRotation(Vector3::Up) * Vector3::Forward, Vector3::Up));
}

TEST(Quaternion, FromToRotationTakesFromToTo) {
  struct Case {
    Vector3 from, to;
  };
  // Opposite vectors are the hard rows: their cross product is zero, so an axis has to be picked
  // some other way. Three different directions are used so that a single fixed axis would fail on
  // one of them. The last row has nearly equal vectors, where the cross product is tiny.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {0, 0, 3}},          {{1, 2, 3}, {-3, 0.5f, 2}},
      {{1, 0, 0}, {-1, 0, 0}}, {{0, 0, 2}, {0, 0, -1}},         {{1, 1, 1}, {-1, -1, -1}},
      {{0, 1, 0}, {0, -1, 0}}, {{0.01f, 1, 0}, {0.011f, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.from) + " -> " + testing::PrintToString(c.to));
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_TRUE(engine::ApproxEqual(q * c.from.Normalized(), c.to.Normalized(), 1e-5f));
    // The turn must be no larger than the angle between the vectors. A rotation with an added
    // twist about the target would pass the line above and fail here.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, q), Vector3::Angle(c.from, c.to), 0.01f);
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero, Vector3::Up), Quaternion::Identity);
}

}  // namespace
