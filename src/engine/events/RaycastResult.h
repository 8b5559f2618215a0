#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class BaseRaycaster;
class GameObject;

// One object found under a pointer by a raycaster, with what orders it against the others. The
// pointers are valid for the frame the result was made in.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  BaseRaycaster* module = nullptr;
  float distance = 0;
  int index = 0;  // position among all results of the query
  int depth = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vector3 worldPosition;
  Vector3 worldNormal;
  Vector2 screenPosition;
};

}  // namespace engine
