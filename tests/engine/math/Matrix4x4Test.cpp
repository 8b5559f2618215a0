/*
 * Checks the 4x4 matrix type against results worked out by hand or through quaternions and
 * vectors. Two helpers carry the comparisons: FromRows builds a matrix as it reads on the page,
 * and MatrixNear compares two matrices entry by entry. The tests go from storage and product order
 * to TRS, inverse and transpose, then to the two projections. The last test chains these pieces as
 * a camera would, so it depends on the conventions that the earlier tests pin down one at a time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"

namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

// Stops at the first entry that differs by more than eps and reports its row, column and both
// values. An eps of 0 asks for equal entries, which suits results that involve no rounding.
testing::AssertionResult MatrixNear(const Matrix4x4& a, const Matrix4x4& b, float eps) {
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      if (std::fabs(a(row, col) - b(row, col)) > eps) {
        return testing::AssertionFailure()
               << "(" << row << ", " << col << "): " << a(row, col) << " vs " << b(row, col);
      }
    }
  }
  return testing::AssertionSuccess();
}

// Takes the literal in reading order and writes through operator()(row, col), so the tests need
// not know that the storage runs down the columns.
Matrix4x4 FromRows(const float (&rows)[4][4]) {
  Matrix4x4 m;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) m(row, col) = rows[row][col];
  }
  return m;
}

TEST(Matrix4x4, StorageIsColumnMajor) {
  const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  // Translation is column 3, so it starts at index 3 * 4 + 0 = 12. Row-major storage would put x
  // at index 3 instead.
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t(0, 3), 1.0f);
  EXPECT_EQ(t(3, 0), 0.0f);
  Matrix4x4 m;
  m(1, 2) = 7;
  EXPECT_EQ(m.m[2 * 4 + 1], 7.0f);
  EXPECT_TRUE(MatrixNear(Matrix4x4(), Matrix4x4::Identity(), 0));
}

TEST(Matrix4x4, ProductAppliesRightOperandFirst) {
  const Matrix4x4 t = Matrix4x4::Translate({10, 0, 0});
  const Matrix4x4 s = Matrix4x4::Scale({2, 2, 2});
  const Vector3 p{1, 1, 1};
  // Scaling first gives x = 1 * 2 + 10 = 12. In the other order the translation is scaled too: (1
  // + 10) * 2 = 22.
  EXPECT_EQ((t * s).MultiplyPoint3x4(p), Vector3(12, 2, 2));
  EXPECT_EQ((s * t).MultiplyPoint3x4(p), Vector3(22, 2, 2));
  EXPECT_TRUE(MatrixNear(t * Matrix4x4::Identity(), t, 0));
}

TEST(Matrix4x4, TrsMatchesScaleThenRotateThenTranslate) {
  struct Case {
    Vector3 pos;
    Vector3 euler;
    Vector3 scale;
  };
  // The rows go from identity to a negative scale and a scale mixing 0.01 with 3, so a factor
  // applied on the wrong side shows up in the entries.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {{5, -3, 2}, {0, 90, 0}, {1, 1, 1}},
      {{1, 2, 3}, {30, 45, 60}, {2, 0.5f, -1}},
      {{-100, 250, 0.5f}, {-80, 200, 10}, {0.01f, 3, 3}},
  };
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-2, 3.5f, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.euler));
    const Quaternion rot = Quaternion::Euler(c.euler);
    const Matrix4x4 trs = Matrix4x4::TRS(c.pos, rot, c.scale);
    EXPECT_TRUE(MatrixNear(
        trs, Matrix4x4::Translate(c.pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(c.scale),
        1e-5f));
    for (Vector3 p : points) {
      // The expected point is built without a matrix: scale, rotate, then add the position. TRS is
      // thus checked against the quaternion code and not only against other matrix factories.
      const Vector3 expected = c.pos + rot * Vector3::Scale(c.scale, p);
      EXPECT_TRUE(engine::ApproxEqual(trs.MultiplyPoint3x4(p), expected, 1e-4f));
      // MultiplyPoint divides by w, but w stays 1 for a TRS matrix, so it must agree with
      // MultiplyPoint3x4.
      EXPECT_TRUE(engine::ApproxEqual(trs.MultiplyPoint(p), expected, 1e-4f));
      // A direction has no position, so the translation must drop out while rotation and scale
      // still apply.
      EXPECT_TRUE(
          engine::ApproxEqual(trs.MultiplyVector(p), rot * Vector3::Scale(c.scale, p), 1e-4f));
    }
  }
}

TEST(Matrix4x4, InverseTimesMatrixIsIdentity) {
  // The list mixes affine matrices with ones whose bottom row is not 0, 0, 0, 1. An inverse that
  // assumed an affine matrix would pass the TRS rows and fail on Perspective and the last row.
  const Matrix4x4 cases[] = {
      Matrix4x4::Identity(),
      Matrix4x4::TRS({3, -4, 5}, Quaternion::Euler(10, 20, 30), {1, 1, 1}),
      Matrix4x4::TRS({100, -200, 50}, Quaternion::Euler(-75, 190, 3), {0.5f, 4, 2}),
      Matrix4x4::TRS({0, 1, 0}, Quaternion::Euler(0, 0, 0), {-1, 1, 1}),  // mirror
      Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000),
      Matrix4x4::Ortho(0, 1920, 0, 1080, -10, 10),
      FromRows({{2, 0, 1, 3}, {1, 3, 0, -1}, {0, -2, 4, 1}, {0.5f, 1, 0, 2}}),  // projective
  };
  int index = 0;
  for (const Matrix4x4& m : cases) {
    SCOPED_TRACE(index++);
    const Matrix4x4 inv = m.Inverse();
    // Both orders are checked because rounding differs between them, even though one inverse
    // serves both sides in exact arithmetic.
    EXPECT_TRUE(MatrixNear(inv * m, Matrix4x4::Identity(), 1e-4f));
    EXPECT_TRUE(MatrixNear(m * inv, Matrix4x4::Identity(), 1e-4f));
  }
}

TEST(Matrix4x4, InverseUndoesTransformOfPoints) {
  const Matrix4x4 m = Matrix4x4::TRS({7, 8, -9}, Quaternion::Euler(33, -12, 250), {2, 3, 0.5f});
  const Matrix4x4 inv = m.Inverse();
  const Vector3 p{-1.5f, 4, 12};
  EXPECT_TRUE(engine::ApproxEqual(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f));
  // A rigid transform's inverse is the inverse rotation and the negated, rotated translation.
  const Quaternion q = Quaternion::Euler(10, 80, -40);
  const Matrix4x4 rigid = Matrix4x4::TRS({1, 2, 3}, q, Vector3::One);
  // The matrix maps p to R * p + T, so going back means subtracting T first and then undoing R.
  // That is why the translation stands on the right of the product.
  EXPECT_TRUE(MatrixNear(
      rigid.Inverse(), Matrix4x4::Rotate(q.Inverse()) * Matrix4x4::Translate({-1, -2, -3}), 1e-5f));
}

TEST(Matrix4x4, SingularInverseIsZero) {
  // In the third matrix the second row is twice the first, so the determinant is 0 although no row
  // is empty. The result must be exactly the zero matrix, which lets a caller recognise the
  // failure.
  const Matrix4x4 cases[] = {
      Matrix4x4::Scale({1, 0, 1}), Matrix4x4::Zero(),
      FromRows({{1, 2, 3, 4}, {2, 4, 6, 8}, {0, 1, 0, 0}, {0, 0, 0, 1}}),  // dependent rows
  };
  for (const Matrix4x4& m : cases) {
    EXPECT_TRUE(MatrixNear(m.Inverse(), Matrix4x4::Zero(), 0));
  }
}

TEST(Matrix4x4, TransposeSwapsRowsAndColumns) {
  const Matrix4x4 m = FromRows({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
  const Matrix4x4 t = m.Transpose();
  EXPECT_EQ(t(0, 3), 13.0f);
  EXPECT_EQ(t(3, 0), 4.0f);
  EXPECT_TRUE(MatrixNear(t.Transpose(), m, 0));
  const Matrix4x4 r = Matrix4x4::Rotate(Quaternion::Euler(20, 30, 40));
  // The columns of a rotation are perpendicular unit vectors, so its transpose is also its
  // inverse. Scale in the matrix would break this.
  EXPECT_TRUE(MatrixNear(r.Transpose() * r, Matrix4x4::Identity(), 1e-6f));
}

TEST(Matrix4x4, PerspectiveMapsFrustumToClipCube) {
  const float fov = 60, aspect = 2, zNear = 0.5f, zFar = 100;
  const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
  // The field of view is the full vertical angle, so the half angle of 30 degrees gives the half
  // height of the frustum per unit of depth: about 5.77 at depth 10.
  const float t = std::tan(30 * engine::MathUtil::kDeg2Rad);
  struct Case {
    Vector3 view;
    float ndcX, ndcY;
  };
  // A point on an edge has to land on 1 or -1 at whatever depth it lies. In the last row the half
  // width at depth 4 is 4 * t * aspect, so x = 2 / 4 = 0.5 and y = -1 / 4 = -0.25.
  const Case cases[] = {
      {{0, 0, 10}, 0, 0},
      {{0, 10 * t, 10}, 0, 1},           // top edge
      {{0, -40 * t, 40}, 0, -1},         // bottom edge
      {{20 * t * aspect, 0, 20}, 1, 0},  // right edge: the aspect widens x
      {{-5 * t * aspect, 5 * t, 5}, -1, 1},
      {{2 * t * aspect, -t, 4}, 0.5f, -0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.view));
    const Vector3 got = p.MultiplyPoint(c.view);
    EXPECT_NEAR(got.x, c.ndcX, 1e-5f);
    EXPECT_NEAR(got.y, c.ndcY, 1e-5f);
    // w is the depth in front of the camera.
    EXPECT_NEAR((p * Vector4(c.view, 1)).w, c.view.z, 1e-5f);
  }
  struct Depth {
    float viewZ, ndcZ;
  };
  // Depth is hyperbolic in view z. With near 0.5 and far 100, the middle of the cube lies at 100 /
  // 100.5, or about 0.995 units from the camera.
  const Depth depths[] = {
      {zNear, -1},
      {zFar, 1},
      {2 * zNear * zFar / (zNear + zFar), 0},  // not linear: the middle of the cube is near
  };
  for (const Depth& d : depths) {
    EXPECT_NEAR(p.MultiplyPoint({3, -2, d.viewZ}).z, d.ndcZ, 1e-5f) << d.viewZ;
  }
  // Halfway between the planes, at 50.25, the depth is already about 0.99, so most of the range is
  // spent close to the camera.
  EXPECT_GT(p.MultiplyPoint({0, 0, (zNear + zFar) / 2}).z, 0.98f);
  // Without the divide the point is not projected at all.
  const Vector3 raw = p.MultiplyPoint3x4({0, 10 * t, 10});
  EXPECT_NEAR(raw.y, 10, 1e-4f);
  // A point on the camera plane (w = 0) comes back undivided instead of infinite.
  const Vector3 onPlane = p.MultiplyPoint({1, 1, 0});
  EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y) && std::isfinite(onPlane.z));
}

TEST(Matrix4x4, OrthoMapsBoxToClipCube) {
  struct Case {
    Matrix4x4 m;
    Vector3 in, ndc;
  };
  const Matrix4x4 box = Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 50);
  const Matrix4x4 screen = Matrix4x4::Ortho(0, 800, 0, 600, -1, 1);
  // Depth is linear here, unlike in the perspective case: the middle of the box, (0.1 + 50) / 2 =
  // 25.05, maps to 0. The screen rows show that y = 600 becomes +1, so y is not flipped.
  const Case cases[] = {
      {box, {-4, -3, 0.1f}, {-1, -1, -1}}, {box, {4, 3, 50}, {1, 1, 1}},
      {box, {0, 0, 25.05f}, {0, 0, 0}},    {box, {2, -1.5f, 0.1f}, {0.5f, -0.5f, -1}},
      {screen, {400, 300, 0}, {0, 0, 0}},  {screen, {0, 600, -1}, {-1, 1, -1}},
      {screen, {800, 0, 1}, {1, -1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(engine::ApproxEqual(c.m.MultiplyPoint(c.in), c.ndc, 1e-5f))
        << testing::PrintToString(c.m.MultiplyPoint(c.in));
    // With w left at exactly 1 the divide in MultiplyPoint changes nothing.
    EXPECT_EQ((c.m * Vector4(c.in, 1)).w, 1.0f);
  }
}

// What a camera does: world -> view (inverse of its transform) -> clip, and back from a screen
// point to a ray. Checks that the conventions fit: no mirror, +z in front.
TEST(Matrix4x4, CameraProjectionAndUnprojectionAgree) {
  const Vector3 camPos{3, 10, -8};
  const Vector3 target{0, 0, 4};
  const Quaternion camRot = Quaternion::LookRotation(target - camPos);
  // A scale of one keeps the camera transform rigid, so its inverse only moves and turns the world
  // into view space.
  const Matrix4x4 view = Matrix4x4::TRS(camPos, camRot, Vector3::One).Inverse();
  const Matrix4x4 viewProj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000) * view;
  const Matrix4x4 unproject = viewProj.Inverse();

  // The camera looks straight at the target, so it must project to the middle of the screen
  // whatever the distance.
  const Vector3 centre = viewProj.MultiplyPoint(target);
  EXPECT_NEAR(centre.x, 0, 1e-5f);
  EXPECT_NEAR(centre.y, 0, 1e-5f);
  const Vector3 right = camRot * Vector3::Right;
  const Vector3 up = camRot * Vector3::Up;
  EXPECT_GT(viewProj.MultiplyPoint(target + right).x, 0.0f);
  EXPECT_GT(viewProj.MultiplyPoint(target + up).y, 0.0f);
  // This point is the target mirrored through the camera position. Its depth, and so its w, is
  // about -15.9.
  EXPECT_LT((viewProj * Vector4(camPos - (target - camPos), 1)).w, 0.0f);  // behind

  const Vector3 worldPoints[] = {{2, 0, 5}, {-3, 1, 0}, {0, -2, 20}, {6, 4, 2}};
  for (Vector3 p : worldPoints) {
    SCOPED_TRACE(testing::PrintToString(p));
    const Vector3 ndc = viewProj.MultiplyPoint(p);
    // The points must be on screen for the rest to make sense, so a failure here ends the test
    // instead of adding misleading errors.
    ASSERT_LT(std::fabs(ndc.x), 1.0f);
    ASSERT_LT(std::fabs(ndc.y), 1.0f);
    const Vector3 nearPoint = unproject.MultiplyPoint({ndc.x, ndc.y, -1});
    const Vector3 farPoint = unproject.MultiplyPoint({ndc.x, ndc.y, 1});
    // Depth is measured along the view axis, not along the ray, so the unprojected near point sits
    // at 0.3 even for points away from the centre.
    EXPECT_NEAR(Vector3::Dot(nearPoint - camPos, camRot * Vector3::Forward), 0.3f, 1e-4f);
    const engine::Ray ray(nearPoint, farPoint - nearPoint);
    // Ray normalises its direction, so this dot product is a distance that GetPoint can take
    // directly.
    const float along = Vector3::Dot(p - ray.origin(), ray.direction());
    EXPECT_GT(along, 0.0f);
    EXPECT_LT(Vector3::Distance(ray.GetPoint(along), p), 1e-3f);
    // The tolerance is looser than above because depth is squeezed towards 1, and a small rounding
    // error there becomes a larger one in world units.
    EXPECT_TRUE(engine::ApproxEqual(unproject.MultiplyPoint(ndc), p, 1e-2f));
  }
}

}  // namespace
