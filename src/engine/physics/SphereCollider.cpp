#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeCast.h"
#include "engine/scene/Transform.h"

namespace engine {

Vector3 SphereCollider::worldCenter() const {
  return transform().TransformPoint(center);
}

float SphereCollider::worldRadius() const {
  const Vector3 s = transform().lossyScale();
  return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

std::optional<RaycastHit> SphereCollider::Cast(const Ray& ray, float castRadius,
                                               float maxDistance) {
  const Vector3 c = worldCenter();
  const float r = worldRadius();
  const auto entry =
      ShapeCast::Sphere(ray.origin(), ray.direction(), c, r + std::max(castRadius, 0.0f));
  if (!entry || *entry > maxDistance) return std::nullopt;
  const Vector3 normal = (ray.GetPoint(*entry) - c).Normalized();
  RaycastHit hit;
  hit.collider = this;
  hit.distance = *entry;
  hit.normal = normal;
  hit.point = c + normal * r;
  return hit;
}

}  // namespace engine
