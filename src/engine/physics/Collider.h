#pragma once

#include <cstdint>
#include <optional>

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"

namespace engine {

// A 3D shape that ray queries can hit. Its layer is its object's layer; it takes part in queries
// while it is enabled in an active object.
class Collider : public Component {
 public:
  bool isTrigger = false;

  // Where a sphere of the radius (0: a ray) moving along the ray first touches this shape within
  // maxDistance; none when it misses or already touches it at the start.
  virtual std::optional<RaycastHit> Cast(const Ray& ray, float radius, float maxDistance) = 0;
  // The axis-aligned box around the shape in world space.
  virtual Bounds WorldBounds() = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPlacementChanged() override;
  // Subclasses call this when their own shape (center, size, radius) changes.
  void ShapeChanged();

 private:
  friend class BruteForcePhysics;
  std::uint32_t physicsSlot_ = 0xFFFFFFFFu;  // the physics' handle while enabled
};

}  // namespace engine
