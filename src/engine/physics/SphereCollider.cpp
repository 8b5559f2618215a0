/*
 * Reduces a sphere cast to a ray cast by adding the moving sphere's radius to its own, then puts
 * the contact back on the real surface. World center and radius are derived from the transform at
 * each call, and the setters call ShapeChanged so that the physics refreshes its bounds.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeCast.h"
#include "engine/scene/Transform.h"

namespace engine {

void SphereCollider::setCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

Bounds SphereCollider::WorldBounds() {
  const float r = worldRadius();
  Bounds b;
  b.center = worldCenter();
  b.extents = {r, r, r};
  return b;
}

Vector3 SphereCollider::worldCenter() const {
  return transform().TransformPoint(center_);
}

float SphereCollider::worldRadius() const {
  const Vector3 s = transform().lossyScale();
  return radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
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
  // The contact lies on this sphere: with r = 1 and castRadius 0.5 the entry is 1.5 from c, but
  // the point is 1 from c along the normal.
  hit.point = c + normal * r;
  return hit;
}

}  // namespace engine
