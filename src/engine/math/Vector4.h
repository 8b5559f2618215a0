/*
 * Four-component float vector with component-wise arithmetic, a dot product and interpolation,
 * which Matrix4x4 multiplies as a column to transform points in homogeneous coordinates.
 */
#pragma once

#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // The choice of w decides whether a matrix translation applies, since the fourth column is
  // multiplied by it: 1 for a point, as Matrix4x4::MultiplyPoint passes, 0 for a direction.
  constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  Vector4& operator+=(Vector4 o) { return *this = *this + o; }
  Vector4& operator-=(Vector4 o) { return *this = *this - o; }
  Vector4& operator*=(float s) { return *this = *this * s; }
  Vector4& operator/=(float s) { return *this = *this / s; }
  // Exact comparison of the four components, so values that differ by rounding are unequal;
  // ApproxEqual allows for that.
  constexpr bool operator==(const Vector4&) const = default;

  static constexpr float Dot(Vector4 a, Vector4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Written as a(1-t) + bt so that t = 0 and t = 1 give a and b exactly.
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return a * (1.0f - t) + b * t;
  }
  // Clamps t first, so t = 1.5 gives b, where LerpUnclamped would extrapolate beyond it.
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
    return LerpUnclamped(a, b, MathUtil::Clamp01(t));
  }
};

constexpr Vector4 operator*(float s, Vector4 v) {
  return v * s;
}

// Component-wise comparison within eps.
inline bool ApproxEqual(Vector4 a, Vector4 b, float eps = 1e-5f) {
  // Equal infinities do not pass, because their difference is NaN.
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
         std::fabs(a.z - b.z) <= eps && std::fabs(a.w - b.w) <= eps;
}

}  // namespace engine
