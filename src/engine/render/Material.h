#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

// A material, shared by the renderers that draw with it; known by its name. Carries a main
// colour and named number properties of its shader (absent ones read as 0).
class Material : public Object {
 public:
  explicit Material(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  Color color = Color::White;

  void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
  float GetFloat(std::string_view property) const {
    const auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
  }

  // A new material with the same name, colour and properties.
  std::shared_ptr<Material> Clone() const {
    auto copy = std::make_shared<Material>(name_);
    copy->color = color;
    copy->floats_ = floats_;
    return copy;
  }

 private:
  std::string name_;
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
