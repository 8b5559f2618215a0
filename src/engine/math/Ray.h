#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Half-line from origin along a unit direction. The direction is normalised here so that
// GetPoint(t) is t units along the ray; a zero direction stays zero.
class Ray {
 public:
  constexpr Ray() = default;
  Ray(Vector3 origin, Vector3 direction) : origin_(origin), direction_(direction.Normalized()) {}

  constexpr Vector3 origin() const { return origin_; }
  constexpr Vector3 direction() const { return direction_; }
  constexpr Vector3 GetPoint(float t) const { return origin_ + direction_ * t; }

 private:
  Vector3 origin_;
  Vector3 direction_ = Vector3::Forward;
};

}  // namespace engine
