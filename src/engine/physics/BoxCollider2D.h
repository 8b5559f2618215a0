#pragma once

#include <string_view>

#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle of the given size around offset, in the object's local x-y plane.
class BoxCollider2D : public Collider2D {
 public:
  static constexpr std::string_view kTypeName = "BoxCollider2D";

  Vector2 offset;
  Vector2 size{1, 1};

  bool OverlapPoint(Vector2 point) override;
};

}  // namespace engine
