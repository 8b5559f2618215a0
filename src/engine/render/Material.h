#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

// A material, shared by the renderers that draw with it; known by its name.
class Material : public Object {
 public:
  explicit Material(std::string name) { setName(std::move(name)); }
};

}  // namespace engine
