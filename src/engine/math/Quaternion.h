#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Rotation quaternion (x, y, z vector part, w scalar part), identity by default. Angles are in
// degrees; a positive angle turns about its axis the way the left-handed frame makes it turn:
// about +y, forward (+z) goes to right (+x).
struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion Identity;

  constexpr bool operator==(const Quaternion&) const = default;

  // Composition: (a * b) * v == a * (b * v), i.e. b is applied first.
  constexpr Quaternion operator*(const Quaternion& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  // Rotates v (the quaternion is taken to be of unit length).
  constexpr Vector3 operator*(Vector3 v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }

  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }

  // Unit quaternion of the same rotation; identity for a (nearly) zero quaternion.
  Quaternion Normalized() const;
  // The opposite rotation; identity for a zero quaternion.
  Quaternion Inverse() const;

  // Rotation about z, then x, then y (R = Ry * Rx * Rz on column vectors).
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  // The Euler angles of this rotation, each in [0, 360); x is taken from [-90, 90] (mod 360). At
  // x = +-90 (gimbal lock) z is 0 and y carries the whole turn about the vertical.
  Vector3 EulerAngles() const;

  // Rotation by angleDeg about axis (any length); identity for a zero axis.
  static Quaternion AngleAxis(float angleDeg, Vector3 axis);
  // Rotation taking +z to forward with +y turned as close to up as possible. Identity for a zero
  // forward; when forward is parallel to up, the shortest turn from +z to forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up);
  // Shortest rotation taking the direction of from to that of to; identity if either is zero.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // Angle in degrees (0..180) of the rotation taking a to b.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Spherical interpolation along the shorter arc, t clamped to 0..1.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
};

inline constexpr Quaternion Quaternion::Identity{0, 0, 0, 1};

}  // namespace engine
