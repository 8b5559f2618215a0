#pragma once

#include <string_view>

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle around offset (local x-y); its world radius is radius times the larger absolute x or
// y scale of the object.
class CircleCollider2D : public Collider2D {
 public:
  static constexpr std::string_view kTypeName = "CircleCollider2D";

  Vector2 offset;
  float radius = 0.5f;

  bool OverlapPoint(Vector2 point) override;
};

}  // namespace engine
