#pragma once

#include <cmath>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// The points p with Dot(normal, p) + distance == 0, normal of unit length (normalised here).
class Plane {
 public:
  constexpr Plane() = default;
  Plane(Vector3 normal, float distance) : normal_(normal.Normalized()), distance_(distance) {}
  // The plane through point facing normal.
  Plane(Vector3 normal, Vector3 point)
      : normal_(normal.Normalized()), distance_(-Vector3::Dot(normal_, point)) {}

  constexpr Vector3 normal() const { return normal_; }
  constexpr float distance() const { return distance_; }

  // Signed: positive on the side the normal points to.
  constexpr float GetDistanceToPoint(Vector3 p) const {
    return Vector3::Dot(normal_, p) + distance_;
  }

  // Where the ray meets the plane: true with *t the distance along the ray when it does so at
  // t >= 0; false when it runs parallel (*t = 0) or meets it behind its origin (*t < 0).
  bool Raycast(const Ray& ray, float* t) const {
    const float along = Vector3::Dot(ray.direction(), normal_);
    if (std::fabs(along) < 1e-6f) {
      *t = 0.0f;
      return false;
    }
    *t = -GetDistanceToPoint(ray.origin()) / along;
    return *t >= 0.0f;
  }

 private:
  Vector3 normal_ = Vector3::Up;
  float distance_ = 0;
};

}  // namespace engine
