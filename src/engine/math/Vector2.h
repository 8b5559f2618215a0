/*
 * Two-component float vector with its arithmetic, interpolation and angle helpers, usable by value
 * throughout. Lengths, angles and clamping build on Magnitude, SqrMagnitude and Dot, with small or
 * zero lengths caught before they are divided by. Angles are returned in degrees. Equality is
 * exact, while ApproxEqual is the comparison with a tolerance.
 */
#pragma once

#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

struct Vector2 {
  float x = 0;
  float y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  // Only declared here because Vector2 is still incomplete inside its own body; the inline
  // constexpr definitions follow the struct.
  static const Vector2 Zero;
  static const Vector2 One;
  static const Vector2 Up;
  static const Vector2 Down;
  static const Vector2 Left;
  static const Vector2 Right;

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  Vector2& operator*=(float s) { return *this = *this * s; }
  Vector2& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vector2&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Needs no square root, so it suits comparisons against a squared limit, as in ClampMagnitude.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  // Unit vector in the same direction; the zero vector for lengths up to 1e-5.
  Vector2 Normalized() const {
    const float m = Magnitude();
    return m > 1e-5f ? *this / m : Vector2{};
  }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Min(Vector2 a, Vector2 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
  }

  // Written as a(1-t) + bt so that t = 0 and t = 1 give a and b exactly.
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return a * (1.0f - t) + b * t;
  }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, MathUtil::Clamp01(t));
  }

  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 d = target - current;
    const float dist = d.Magnitude();
    // Returning target itself makes the last step land exactly, without overshoot. The zero test
    // matters for a negative delta, where the first test fails and the division below would be by
    // zero.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    // From (0, 0) to (3, 4) with a delta of 2, the distance is 5, the factor 0.4 and the result
    // (1.2, 1.6). A negative delta moves away from target.
    return current + d * (maxDistanceDelta / dist);
  }

  // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
  static float Angle(Vector2 a, Vector2 b) {
    const float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    // Rounding can take the quotient just outside -1..1 for parallel vectors, where acos would
    // return NaN.
    return std::acos(MathUtil::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * MathUtil::kRad2Deg;
  }
  // Angle from a to b, positive counter-clockwise; opposite vectors give +180.
  static float SignedAngle(Vector2 a, Vector2 b) {
    // Sign of the 2D cross product: from (1, 0) to (0, 1) it is 1, giving +90, and the reverse
    // gives -90. Parallel vectors have cross product 0 and count as positive.
    const float sign = a.x * b.y - a.y * b.x >= 0.0f ? 1.0f : -1.0f;
    return Angle(a, b) * sign;
  }

  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    if (maxLength <= 0.0f) return {};
    const float sqr = v.SqrMagnitude();
    // Vectors within the limit come back unchanged. (6, 8) with a limit of 5 has squared length
    // 100 > 25 and is scaled by 5 / 10 to (3, 4).
    return sqr > maxLength * maxLength ? v * (maxLength / std::sqrt(sqr)) : v;
  }
};

inline constexpr Vector2 Vector2::Zero{0, 0};
inline constexpr Vector2 Vector2::One{1, 1};
inline constexpr Vector2 Vector2::Up{0, 1};
inline constexpr Vector2 Vector2::Down{0, -1};
inline constexpr Vector2 Vector2::Left{-1, 0};
inline constexpr Vector2 Vector2::Right{1, 0};

constexpr Vector2 operator*(float s, Vector2 v) {
  return v * s;
}

// Component-wise comparison within eps.
inline bool ApproxEqual(Vector2 a, Vector2 b, float eps = 1e-5f) {
  // The bound is inclusive, and a NaN component makes the result false.
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

}  // namespace engine
