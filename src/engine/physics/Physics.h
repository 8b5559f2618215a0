#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Collider2D;

// Ray and point queries over the enabled colliders of the loaded scenes. A layer mask has bit n
// set for layer n. 3D queries see 3D colliders only, the 2D point test 2D colliders only. A query
// never reports a collider whose shape already contains the start of the ray (or overlaps the
// swept sphere at its start). Equal distances keep the collider that was enabled first.
class Physics {
 public:
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  virtual ~Physics() = default;

  // The nearest hit within maxDistance.
  virtual std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance,
                                            std::uint32_t layerMask, bool hitTriggers) const = 0;
  // Every hit within maxDistance, in the order the colliders were enabled (not sorted).
  virtual std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance,
                                             std::uint32_t layerMask, bool hitTriggers) const = 0;
  // The nearest collider met by a sphere of the radius moved along the ray; the hit point is the
  // contact point on the collider.
  virtual std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance,
                                               std::uint32_t layerMask, bool hitTriggers) const = 0;
  // The first enabled 2D collider containing the point (x, y), bounds included.
  virtual Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask) const = 0;

  // Colliders announce themselves while they are enabled in an active object.
  virtual void Add(Collider& collider) = 0;
  virtual void Remove(Collider& collider) = 0;
  // An enabled collider's world shape or layer may have changed.
  virtual void Moved(Collider& collider) = 0;
  virtual void Add(Collider2D& collider) = 0;
  virtual void Remove(Collider2D& collider) = 0;
};

inline bool LayerInMask(int layer, std::uint32_t mask) {
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

}  // namespace engine
