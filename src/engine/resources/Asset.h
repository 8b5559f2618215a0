#pragma once

#include "engine/core/Object.h"

namespace engine {

// An object loaded from a pack. Its pack destroys it when unloaded with its objects; holders then
// see it as destroyed.
class Asset : public Object {
 public:
  void Destroy() { MarkDestroyed(); }
};

}  // namespace engine
