#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeCast.h"
#include "engine/scene/Transform.h"

namespace engine {

std::optional<RaycastHit> BoxCollider::Cast(const Ray& ray, float radius, float maxDistance) {
  // Work in the box's frame: centred, rotated with the object, scaled extents.
  const Transform& t = transform();
  const Vector3 c = t.TransformPoint(center);
  const Quaternion q = t.rotation();
  const Quaternion inv = q.Inverse();
  const Vector3 s = t.lossyScale();
  const Vector3 e{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f,
                  std::fabs(size.z * s.z) * 0.5f};
  const Vector3 o = inv * (ray.origin() - c);
  const Vector3 d = inv * ray.direction();

  RaycastHit hit;
  hit.collider = this;
  if (radius <= 0.0f) {
    int axis = 0;
    const auto entry = ShapeCast::Box(o, d, e, &axis);
    if (!entry || *entry > maxDistance) return std::nullopt;
    hit.distance = *entry;
    hit.point = ray.GetPoint(*entry);
    Vector3 n;
    const float along = axis == 0 ? d.x : (axis == 1 ? d.y : d.z);
    (axis == 0 ? n.x : (axis == 1 ? n.y : n.z)) = along > 0.0f ? -1.0f : 1.0f;
    hit.normal = q * n;
    return hit;
  }
  const auto entry = ShapeCast::RoundedBox(o, d, e, radius);
  if (!entry || *entry > maxDistance) return std::nullopt;
  const Vector3 sphere = o + d * *entry;
  const Vector3 contact{std::clamp(sphere.x, -e.x, e.x), std::clamp(sphere.y, -e.y, e.y),
                        std::clamp(sphere.z, -e.z, e.z)};
  hit.distance = *entry;
  hit.point = c + q * contact;
  hit.normal = q * (sphere - contact).Normalized();
  return hit;
}

}  // namespace engine
