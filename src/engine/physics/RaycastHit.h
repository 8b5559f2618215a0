#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;

// One ray or sphere-cast contact. The collider pointer is valid until its object is destroyed;
// hits are meant to be used in the frame they were made.
struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;   // world contact point
  Vector3 normal;  // world surface normal at the point
  float distance = 0;
};

}  // namespace engine
