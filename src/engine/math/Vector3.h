#pragma once

#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/math/Vector2.h"

namespace engine {

// Left-handed, y up: +x right, +y up, +z forward.
struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static const Vector3 Zero;
  static const Vector3 One;
  static const Vector3 Up;
  static const Vector3 Down;
  static const Vector3 Left;
  static const Vector3 Right;
  static const Vector3 Forward;
  static const Vector3 Back;

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  Vector3& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vector3&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  // Unit vector in the same direction; the zero vector for lengths up to 1e-5.
  Vector3 Normalized() const {
    const float m = Magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
  }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }

  // Written as a(1-t) + bt so that t = 0 and t = 1 give a and b exactly.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a * (1.0f - t) + b * t;
  }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, MathUtil::Clamp01(t));
  }

  // Direction turned from a towards b by the fraction t (clamped) of the angle between them,
  // length interpolated linearly. Falls back to Lerp when either vector is (nearly) zero or both
  // point the same way.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);

  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float dist = d.Magnitude();
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d * (maxDistanceDelta / dist);
  }

  // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
  static float Angle(Vector3 a, Vector3 b) {
    const float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    return std::acos(MathUtil::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * MathUtil::kRad2Deg;
  }

  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    if (maxLength <= 0.0f) return {};
    const float sqr = v.SqrMagnitude();
    return sqr > maxLength * maxLength ? v * (maxLength / std::sqrt(sqr)) : v;
  }
};

inline constexpr Vector3 Vector3::Zero{0, 0, 0};
inline constexpr Vector3 Vector3::One{1, 1, 1};
inline constexpr Vector3 Vector3::Up{0, 1, 0};
inline constexpr Vector3 Vector3::Down{0, -1, 0};
inline constexpr Vector3 Vector3::Left{-1, 0, 0};
inline constexpr Vector3 Vector3::Right{1, 0, 0};
inline constexpr Vector3 Vector3::Forward{0, 0, 1};
inline constexpr Vector3 Vector3::Back{0, 0, -1};

constexpr Vector3 operator*(float s, Vector3 v) {
  return v * s;
}

// Component-wise comparison within eps.
inline bool ApproxEqual(Vector3 a, Vector3 b, float eps = 1e-5f) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

constexpr Vector3 ToVector3(Vector2 v, float z = 0.0f) {
  return {v.x, v.y, z};
}
constexpr Vector2 ToVector2(Vector3 v) {
  return {v.x, v.y};
}

}  // namespace engine
