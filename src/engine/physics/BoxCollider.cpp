#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeCast.h"
#include "engine/scene/Transform.h"

namespace engine {

std::optional<RaycastHit> BoxCollider::Cast(const Ray& ray, float radius, float maxDistance) {
  // Work in the box's frame: centred, along the object's axes, extents scaled. One world matrix
  // gives all three: its columns are the scaled axes.
  const Matrix4x4 m = transform().localToWorldMatrix();
  const Vector3 c = m.MultiplyPoint3x4(center);
  Vector3 axis[3];
  float scale[3];
  for (int i = 0; i < 3; ++i) {
    const Vector3 col{m(0, i), m(1, i), m(2, i)};
    scale[i] = col.Magnitude();
    axis[i] = scale[i] > 0.0f ? col / scale[i] : Vector3{};
  }
  const Vector3 e{std::fabs(size.x) * scale[0] * 0.5f, std::fabs(size.y) * scale[1] * 0.5f,
                  std::fabs(size.z) * scale[2] * 0.5f};
  const auto toBox = [&](Vector3 v) {
    return Vector3{Vector3::Dot(v, axis[0]), Vector3::Dot(v, axis[1]), Vector3::Dot(v, axis[2])};
  };
  const auto toWorld = [&](Vector3 v) { return axis[0] * v.x + axis[1] * v.y + axis[2] * v.z; };
  const Vector3 o = toBox(ray.origin() - c);
  const Vector3 d = toBox(ray.direction());

  RaycastHit hit;
  hit.collider = this;
  if (radius <= 0.0f) {
    int face = 0;
    const auto entry = ShapeCast::Box(o, d, e, &face);
    if (!entry || *entry > maxDistance) return std::nullopt;
    hit.distance = *entry;
    hit.point = ray.GetPoint(*entry);
    const float along = face == 0 ? d.x : (face == 1 ? d.y : d.z);
    hit.normal = axis[face] * (along > 0.0f ? -1.0f : 1.0f);
    return hit;
  }
  const auto entry = ShapeCast::RoundedBox(o, d, e, radius);
  if (!entry || *entry > maxDistance) return std::nullopt;
  const Vector3 sphere = o + d * *entry;
  const Vector3 contact{std::clamp(sphere.x, -e.x, e.x), std::clamp(sphere.y, -e.y, e.y),
                        std::clamp(sphere.z, -e.z, e.z)};
  hit.distance = *entry;
  hit.point = c + toWorld(contact);
  hit.normal = toWorld(sphere - contact).Normalized();
  return hit;
}

}  // namespace engine
