#pragma once

#include <string_view>

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around center (local space); its world radius is radius times the largest absolute
// component of the object's scale.
class SphereCollider : public Collider {
 public:
  static constexpr std::string_view kTypeName = "SphereCollider";

  Vector3 center;
  float radius = 0.5f;

  std::optional<RaycastHit> Cast(const Ray& ray, float radius, float maxDistance) override;
  Vector3 worldCenter() const;
  float worldRadius() const;
};

}  // namespace engine
