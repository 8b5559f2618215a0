/*
 * Answers bounds and cast queries for an oriented box attached to a transform. Both queries start
 * from WorldFrame, which caches the box's world centre, unit axes and half sizes. Cast rejects
 * distant boxes with a sphere test, moves the ray into box space for ShapeCast, and turns the
 * result back into a world-space hit.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeCast.h"
#include "engine/scene/Transform.h"

namespace engine {

void BoxCollider::setCenter(const Vector3& center) {
  // No need to reset the cached frame: WorldFrame compares the stored centre and size itself.
  center_ = center;
  ShapeChanged();
}

void BoxCollider::setSize(const Vector3& size) {
  size_ = size;
  ShapeChanged();
}

Bounds BoxCollider::WorldBounds() {
  const Frame& f = WorldFrame();
  Bounds b;
  b.center = f.worldCenter;
  for (int i = 0; i < 3; ++i) {
    const Vector3 a = f.axis[i];
    const float e = i == 0 ? f.extents.x : (i == 1 ? f.extents.y : f.extents.z);
    // Each box axis adds its absolute reach along x, y and z. A box with extents (1, 1, 1) turned
    // 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
    b.extents = b.extents + Vector3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)} * e;
  }
  return b;
}

const BoxCollider::Frame& BoxCollider::WorldFrame() {
  const std::uint64_t stamp = transform().worldStamp();
  // The stamp covers the transform, the other two comparisons the collider's own shape. The
  // returned reference is to the member, so a later recomputation changes what it shows.
  if (stamp == frame_.stamp && center_ == frame_.center && size_ == frame_.size) return frame_;
  // The box's frame: centred, along the object's axes, extents scaled. One world matrix gives
  // all three: its columns are the scaled axes.
  const Matrix4x4& m = transform().localToWorldMatrix();
  frame_.stamp = stamp;
  frame_.center = center_;
  frame_.size = size_;
  frame_.worldCenter = m.MultiplyPoint3x4(center_);
  float scale[3];
  for (int i = 0; i < 3; ++i) {
    const Vector3 col{m(0, i), m(1, i), m(2, i)};
    scale[i] = col.Magnitude();
    // An axis scaled to zero stays a zero vector instead of being divided by zero; its extent
    // below is zero too.
    frame_.axis[i] = scale[i] > 0.0f ? col / scale[i] : Vector3{};
  }
  // Half sizes in world units: size 2 under scale 3 gives 2 * 3 * 0.5 = 3. The absolute value
  // keeps them non-negative for negative sizes.
  frame_.extents = {std::fabs(size_.x) * scale[0] * 0.5f, std::fabs(size_.y) * scale[1] * 0.5f,
                    std::fabs(size_.z) * scale[2] * 0.5f};
  frame_.boundingRadius = frame_.extents.Magnitude();
  return frame_;
}

std::optional<RaycastHit> BoxCollider::Cast(const Ray& ray, float radius, float maxDistance) {
  const Frame& f = WorldFrame();
  const Vector3& c = f.worldCenter;
  const Vector3* axis = f.axis;
  const Vector3& e = f.extents;
  // Most boxes are far from the ray: the sphere around the box rules them out cheaply.
  const Vector3 toCenter = c - ray.origin();
  const float along = Vector3::Dot(toCenter, ray.direction());
  const float reach = f.boundingRadius + std::max(radius, 0.0f);
  // Rejects a box wholly behind the origin, beyond maxDistance, or too far sideways. With the
  // centre 10 ahead and 4 aside and a reach of 3, 116 - 100 = 16 exceeds 9, so it is a miss.
  if (along + reach < 0.0f || along - reach > maxDistance ||
      toCenter.SqrMagnitude() - along * along > reach * reach) {
    return std::nullopt;
  }
  const auto toBox = [&](Vector3 v) {
    return Vector3{Vector3::Dot(v, axis[0]), Vector3::Dot(v, axis[1]), Vector3::Dot(v, axis[2])};
  };
  const auto toWorld = [&](Vector3 v) { return axis[0] * v.x + axis[1] * v.y + axis[2] * v.z; };
  // The origin is taken relative to the centre, the direction is only rotated, so box-space
  // distances remain world distances and can be compared with maxDistance.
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
    // face is an axis index; the sign turns the normal against the ray.
    hit.normal = axis[face] * (along > 0.0f ? -1.0f : 1.0f);
    return hit;
  }
  const auto entry = ShapeCast::RoundedBox(o, d, e, radius);
  if (!entry || *entry > maxDistance) return std::nullopt;
  const Vector3 sphere = o + d * *entry;
  // Clamping the sphere's centre to the box gives the nearest box point. With extents of 1, a
  // centre at (1.5, 0.2, 0) touches at (1, 0.2, 0) and the normal is the first axis.
  const Vector3 contact{std::clamp(sphere.x, -e.x, e.x), std::clamp(sphere.y, -e.y, e.y),
                        std::clamp(sphere.z, -e.z, e.z)};
  // Travel of the sphere's centre, not the distance from the ray origin to hit.point.
  hit.distance = *entry;
  hit.point = c + toWorld(contact);
  hit.normal = toWorld(sphere - contact).Normalized();
  return hit;
}

}  // namespace engine
