#pragma once

#include <string_view>

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around center (local space); its world radius is radius times the largest absolute
// component of the object's scale.
class SphereCollider : public Collider {
 public:
  static constexpr std::string_view kTypeName = "SphereCollider";

  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& center);
  float radius() const { return radius_; }
  void setRadius(float radius);

  std::optional<RaycastHit> Cast(const Ray& ray, float radius, float maxDistance) override;
  Bounds WorldBounds() override;
  Vector3 worldCenter() const;
  float worldRadius() const;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace engine
