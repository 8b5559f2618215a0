/*
 * Tests the point in world space: the center is transformed and the radius scaled by one factor,
 * so the circle stays round under uneven scale.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

bool CircleCollider2D::OverlapPoint(Vector2 point) {
  const Transform& t = transform();
  const Vector3 c = t.TransformPoint({offset.x, offset.y, 0});
  const Vector3 s = t.lossyScale();
  const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
  const float dx = point.x - c.x;
  const float dy = point.y - c.y;
  return dx * dx + dy * dy <= r * r;
}

}  // namespace engine
