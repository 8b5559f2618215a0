#include "engine/math/Vector3.h"

namespace engine {

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = MathUtil::Clamp01(t);
  const float ma = a.Magnitude();
  const float mb = b.Magnitude();
  if (ma <= 1e-5f || mb <= 1e-5f) return LerpUnclamped(a, b, t);
  const Vector3 ua = a / ma;
  const Vector3 ub = b / mb;
  const float cosAngle = MathUtil::Clamp(Dot(ua, ub), -1.0f, 1.0f);
  if (cosAngle > 1.0f - 1e-6f) return LerpUnclamped(a, b, t);

  // Unit vector in the plane of the turn, perpendicular to ua and on the side of ub. Opposite
  // vectors span no plane: turn about any axis perpendicular to a.
  Vector3 side = ub - ua * cosAngle;
  if (side.SqrMagnitude() <= 1e-8f) {
    const Vector3 helper = std::fabs(ua.x) < 0.9f ? Right : Up;
    side = Cross(Cross(ua, helper), ua);
  }
  side = side.Normalized();
  const float angle = std::acos(cosAngle) * t;
  const Vector3 dir = ua * std::cos(angle) + side * std::sin(angle);
  return dir * (ma + (mb - ma) * t);
}

}  // namespace engine
