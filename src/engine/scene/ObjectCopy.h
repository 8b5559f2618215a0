#pragma once

#include <memory>

namespace engine {

class GameObject;

// Copies of live object trees (Object.Instantiate of a scene object).
class ObjectCopy {
 public:
  // A copy of `source` and everything below it under `parent` (or at the root of the active
  // scene): names, active states, layers, tags, placements (the root's local placement under
  // the new parent, or its world placement with worldPositionStays) and every component with
  // its settings (ComponentRegistry copiers), references within the tree leading to the copy's
  // counterparts. Components of unregistered types are left out (error logged). The copy wakes
  // only once it is complete.
  static std::shared_ptr<GameObject> Copy(const GameObject& source, GameObject* parent,
                                          bool worldPositionStays);
};

}  // namespace engine
