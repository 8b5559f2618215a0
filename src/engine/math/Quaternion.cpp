/*
 * Builds, inverts, measures and blends rotations held as quaternions, taking and giving degrees
 * while working in radians and half angles inside. LookRotation goes through FromBasis, or through
 * FromToRotation when up gives no sideways direction, and that in turn uses AngleAxis for half
 * turns. Zero quaternions, axes and forward directions are caught and answered with Identity
 * before a division by their length.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// Rotation whose matrix has the columns r, u, f (an orthonormal, right-way-round basis).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Divide by the largest of the four diagonal terms to stay well conditioned.
  if (trace > 0.0f) {
    // For a rotation matrix trace + 1 is 4w², so s is 4w and 0.25 * s gives w back. The unit basis
    // has trace 3, hence s = 4 and w = 1. The other branches do the same for x, y and z: a half
    // turn about y has diagonal (-1, 1, -1), takes the m11 branch with s = 4 and yields y = 1.
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

// asin and atan2 return signed angles, so the result is wrapped: -90 is reported as 270.
float ToDegrees0To360(double rad) {
  return MathUtil::Repeat(static_cast<float>(rad * kRadToDeg), 360.0f);
}

}  // namespace

Quaternion Quaternion::Normalized() const {
  const float m = std::sqrt(Dot(*this, *this));
  // Written as a negated comparison so that a NaN length also ends in Identity.
  if (!(m > 1e-10f)) return Identity;
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Inverse() const {
  const float sqr = Dot(*this, *this);
  if (!(sqr > 0.0f)) return Identity;
  // Conjugate over squared length, which also inverts non-unit quaternions: (0, 0, 0, 2) gives w =
  // 2 / 4 = 0.5, and the product is 1 again.
  return {-x / sqr, -y / sqr, -z / sqr, w / sqr};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const double hx = xDeg * kDegToRad * 0.5;
  const double hy = yDeg * kDegToRad * 0.5;
  const double hz = zDeg * kDegToRad * 0.5;
  const double sx = std::sin(hx), cx = std::cos(hx);
  const double sy = std::sin(hy), cy = std::cos(hy);
  const double sz = std::sin(hz), cz = std::cos(hz);
  // qy * qx * qz expanded.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz),
          static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz),
          static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::EulerAngles() const {
  const Quaternion n = Normalized();
  const double qx = n.x, qy = n.y, qz = n.z, qw = n.w;
  // Entries of R = Ry * Rx * Rz: m12 = -sin(x), m02 / m22 = tan(y), m10 / m11 = tan(z).
  const double sinX = std::fmax(-1.0, std::fmin(1.0, 2.0 * (qw * qx - qy * qz)));
  // The clamp above matters here: rounding can push the sine slightly past 1, and asin would
  // return NaN.
  const double ax = std::asin(sinX);
  double ay = 0.0;
  double az = 0.0;
  // Within about 0.08 degrees of x = +-90 both arguments of each atan2 below shrink towards zero
  // and the split between y and z becomes noise. Euler(90, 30, 10) therefore comes back as roughly
  // (90, 20, 0), the same rotation.
  if (std::fabs(sinX) < 0.999999) {
    ay = std::atan2(2.0 * (qx * qz + qw * qy), 1.0 - 2.0 * (qx * qx + qy * qy));
    az = std::atan2(2.0 * (qx * qy + qw * qz), 1.0 - 2.0 * (qx * qx + qz * qz));
  } else {
    // Only y -+ z is determined; put all of it into y (from m20 and m00).
    ay = std::atan2(-2.0 * (qx * qz - qw * qy), 1.0 - 2.0 * (qy * qy + qz * qz));
  }
  return {ToDegrees0To360(ax), ToDegrees0To360(ay), ToDegrees0To360(az)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
  const float m = axis.Magnitude();
  if (!(m > 0.0f)) return Identity;
  const double half = angleDeg * kDegToRad * 0.5;
  // Dividing by the length here normalises the axis in the same step, so FromToRotation can pass a
  // raw cross product.
  const float s = static_cast<float>(std::sin(half)) / m;
  return {axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  if (f == Vector3::Zero) return Identity;
  // The order of both cross products fixes the handedness: up x forward gives right, forward x
  // right gives up. Swapping one would hand FromBasis a mirrored basis.
  const Vector3 r = Vector3::Cross(up, f).Normalized();
  if (r == Vector3::Zero) return FromToRotation(Vector3::Forward, f);
  return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a == Vector3::Zero || b == Vector3::Zero) return Identity;
  const float d = Vector3::Dot(a, b);
  // For nearly opposite directions both the cross product and 1 + d vanish, leaving nothing to
  // normalise below.
  if (d <= -1.0f + 1e-6f) {
    // Half turn about any axis perpendicular to from.
    Vector3 axis = Vector3::Cross(Vector3::Right, a);
    // Right x a vanishes when a lies along x; Up is then perpendicular to it.
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up, a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // The vector part has length sin and w is 1 + cos, whose ratio is the tangent of the half angle,
  // so normalising gives the rotation without trigonometry. From +x to +y: (0, 0, 1, 1) becomes
  // (0, 0, 0.707, 0.707), 90 degrees about z.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // atan2 of the relative rotation stays accurate for small angles, where acos(dot) does not.
  const Quaternion r = a.Inverse() * b;
  const double v = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
  // The absolute value treats r and -r as one rotation and keeps the result within 0..180.
  return static_cast<float>(2.0 * std::atan2(v, std::fabs(double(r.w))) * kRadToDeg);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  t = MathUtil::Clamp01(t);
  Quaternion e = b;
  float cosAngle = Dot(a, b);
  if (cosAngle < 0.0f) {  // q and -q are the same rotation: take the shorter arc
    e = {-b.x, -b.y, -b.z, -b.w};
    cosAngle = -cosAngle;
  }
  float wa = 1.0f - t;
  float wb = t;
  // Below this limit the sine is large enough to divide by. Closer quaternions keep the linear
  // weights, whose slightly short result the final normalisation corrects.
  if (cosAngle < 0.9995f) {
    const float angle = std::acos(cosAngle);
    const float s = std::sin(angle);
    wa = std::sin((1.0f - t) * angle) / s;
    wb = std::sin(t * angle) / s;
  }
  return Quaternion{a.x * wa + e.x * wb, a.y * wa + e.y * wb, a.z * wa + e.z * wb,
                    a.w * wa + e.w * wb}
      .Normalized();
}

}  // namespace engine
