/*
 * Takes the world point into local space at the object's own z, so that rotation and scale drop
 * out and two half-size comparisons decide.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

bool BoxCollider2D::OverlapPoint(Vector2 point) {
  const Transform& t = transform();
  const Vector3 local = t.InverseTransformPoint({point.x, point.y, t.position().z});
  return std::fabs(local.x - offset.x) <= std::fabs(size.x) * 0.5f &&
         std::fabs(local.y - offset.y) <= std::fabs(size.y) * 0.5f;
}

}  // namespace engine
