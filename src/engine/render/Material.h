#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

class Texture2D;

// A material, shared by the renderers that draw with it; known by its name. It names its shader
// and carries a main colour and named number, colour and texture properties of the shader (absent
// ones read as 0, transparent black and no texture).
class Material : public Object {
 public:
  explicit Material(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  Color color = Color::White;
  std::string shader;

  void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
  float GetFloat(std::string_view property) const {
    const auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
  }
  // The number if the material has it.
  std::optional<float> FindFloat(std::string_view property) const {
    const auto it = floats_.find(property);
    return it == floats_.end() ? std::nullopt : std::optional<float>(it->second);
  }
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color value) { colors_[std::string(property)] = value; }
  std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);

  // A new material with the same name, shader, colour and properties.
  std::shared_ptr<Material> Clone() const {
    auto copy = std::make_shared<Material>(name_);
    copy->color = color;
    copy->shader = shader;
    copy->floats_ = floats_;
    copy->colors_ = colors_;
    copy->textures_ = textures_;
    return copy;
  }

 private:
  std::string name_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
};

}  // namespace engine
