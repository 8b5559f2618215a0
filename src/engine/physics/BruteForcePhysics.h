#pragma once

#include <vector>

#include "engine/physics/Physics.h"

namespace engine {

// Tests every enabled collider on every query; enough for screens of a few hundred shapes.
class BruteForcePhysics : public Physics {
 public:
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                    bool hitTriggers) const override;
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                     bool hitTriggers) const override;
  std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance,
                                       std::uint32_t layerMask, bool hitTriggers) const override;
  Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask) const override;

  void Add(Collider& collider) override;
  void Remove(Collider& collider) override;
  void Add(Collider2D& collider) override;
  void Remove(Collider2D& collider) override;

 private:
  bool Eligible(const Collider& c, std::uint32_t layerMask, bool hitTriggers) const;

  std::vector<Collider*> colliders_;      // enable order
  std::vector<Collider2D*> colliders2D_;  // enable order
};

}  // namespace engine
