/*
 * Looks up and changes a material's named colours and textures; reading a missing name gives a
 * default and adds no entry.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture2D.h"

namespace engine {

Color Material::GetColor(std::string_view property) const {
  const auto it = colors_.find(property);
  return it == colors_.end() ? Color::Clear : it->second;
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
  const auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

// Null removes the entry instead of being stored, so a cleared property reads like one never set.
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
  if (texture) {
    textures_[std::string(property)] = std::move(texture);
  } else if (const auto it = textures_.find(property); it != textures_.end()) {
    textures_.erase(it);
  }
}

}  // namespace engine
