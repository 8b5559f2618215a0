#pragma once

#include <string_view>

#include "engine/physics/Collider.h"

namespace engine {

// A box of the given size around center, both in the object's local space. Scale stretches it
// along the object's axes.
class BoxCollider : public Collider {
 public:
  static constexpr std::string_view kTypeName = "BoxCollider";

  Vector3 center;
  Vector3 size{1, 1, 1};

  std::optional<RaycastHit> Cast(const Ray& ray, float radius, float maxDistance) override;
};

}  // namespace engine
