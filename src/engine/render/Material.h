#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

// A material, shared by the renderers that draw with it; known by its name.
class Material : public Object {
 public:
  explicit Material(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace engine
