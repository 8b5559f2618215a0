/*
 * Builds rotation, placement and projection matrices and inverts general 4x4 ones. The builders
 * write by row and column for column vectors, so translation sits in the last column. Inverse
 * works on the flat array instead, and holds for row or column storage alike, since the inverse of
 * a transpose is the transpose of the inverse.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

Matrix4x4 Matrix4x4::Inverse() const {
  // Cofactor expansion in double: float loses too much on the 2x2 sub-determinants for
  // matrices that mix large translations with small scales.
  double a[16];
  for (int i = 0; i < 16; ++i) a[i] = m[i];
  double inv[16];
  // Each entry is a signed 3x3 determinant that leaves out one row and one column, already placed
  // at its transposed position. inv[0], for example, uses nothing from a[0] to a[3], nor a[4],
  // a[8] or a[12].
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];

  // Reuses four of the cofactors for the determinant. For a diagonal of 2, 2, 2, 1, inv[0] is 4
  // and det is 2 * 4 = 8, so the first result is 4 / 8 = 0.5.
  const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r = Zero();
  // A matrix without an inverse gives the zero matrix, which callers can recognise because no real
  // inverse is all zeros.
  if (det == 0.0 || !std::isfinite(det)) return r;
  for (int i = 0; i < 16; ++i) {
    const double v = inv[i] / det;
    // Dividing by a tiny determinant can overflow; the whole result is then dropped rather than
    // returned in part.
    if (!std::isfinite(v)) return Zero();
    r.m[i] = static_cast<float>(v);
  }
  return r;
}

// q must have unit length, or the result also scales and skews. For 90 degrees about z, z and w
// are about 0.707, so zz and wz are 1 and the x axis turns onto y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  // The last row and column are not set below, so they rely on the values of a default-constructed
  // matrix.
  Matrix4x4 r;
  r(0, 0) = 1.0f - (yy + zz);
  r(0, 1) = xy - wz;
  r(0, 2) = xz + wy;
  r(1, 0) = xy + wz;
  r(1, 1) = 1.0f - (xx + zz);
  r(1, 2) = yz - wx;
  r(2, 0) = xz - wy;
  r(2, 1) = yz + wx;
  r(2, 2) = 1.0f - (xx + yy);
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 pos, const Quaternion& rot, Vector3 scale) {
  Matrix4x4 r = Rotate(rot);
  const float s[3] = {scale.x, scale.y, scale.z};
  // Scaling the columns applies the scale before the rotation, as the product of the three
  // matrices would, without multiplying them.
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 3; ++row) r(row, col) *= s[col];
  }
  r(0, 3) = pos.x;
  r(1, 3) = pos.y;
  r(2, 3) = pos.z;
  return r;
}

// Visible points have positive z, which becomes w. With zNear 1 and zFar 3 the depth row is 2 and
// -3, so z = 1 gives -1 and z = 3 gives 3 / 3 = 1. The two distances must differ and aspect must
// not be 0.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  const float f = 1.0f / std::tan(fovYDeg * MathUtil::kDeg2Rad * 0.5f);
  Matrix4x4 r = Zero();
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  r(2, 2) = (zFar + zNear) / (zFar - zNear);
  r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  r(3, 2) = 1.0f;
  return r;
}

}  // namespace engine
