#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// 4x4 matrix acting on column vectors, stored column by column: element (row, col) is
// m[col * 4 + row]. Default-constructed as the identity.
struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

  static constexpr Matrix4x4 Identity() { return {}; }
  static constexpr Matrix4x4 Zero() {
    Matrix4x4 r;
    for (float& v : r.m) v = 0.0f;
    return r;
  }

  // (a * b) * v == a * (b * v): b is applied first.
  constexpr Matrix4x4 operator*(const Matrix4x4& b) const {
    Matrix4x4 r = Zero();
    for (int col = 0; col < 4; ++col) {
      for (int row = 0; row < 4; ++row) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * b(k, col);
        r(row, col) = sum;
      }
    }
    return r;
  }
  constexpr Vector4 operator*(Vector4 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
  }

  // Full transform of a point with the divide by w (projections). A point at infinity (w = 0)
  // comes back undivided.
  constexpr Vector3 MultiplyPoint(Vector3 p) const {
    const Vector4 r = *this * Vector4(p, 1.0f);
    if (r.w == 0.0f) return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
  }
  // Affine transform of a point: the bottom row is ignored.
  constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
  }
  // Direction transform: the upper 3x3 only, no translation.
  constexpr Vector3 MultiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
  }

  constexpr Matrix4x4 Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    }
    return r;
  }
  // The inverse; the zero matrix when this matrix is singular.
  Matrix4x4 Inverse() const;

  static constexpr Matrix4x4 Translate(Vector3 t) {
    Matrix4x4 r;
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
  }
  static constexpr Matrix4x4 Scale(Vector3 s) {
    Matrix4x4 r;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
  }
  // Rotation matrix of q (taken to be of unit length).
  static Matrix4x4 Rotate(const Quaternion& q);
  // Translate(pos) * Rotate(rot) * Scale(scale): scale first, then rotate, then move.
  static Matrix4x4 TRS(Vector3 pos, const Quaternion& rot, Vector3 scale);

  // Projections from a view space that looks along +z (x right, y up) to clip space with x, y, z
  // all in -1..1 after the divide by w; near maps to z = -1, far to z = +1. The arguments must
  // describe a non-empty volume (near != far, aspect and the field of view non-zero, near > 0
  // for Perspective); checking them is the camera's business.
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static constexpr Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                                   float zFar) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
  }
};

}  // namespace engine
