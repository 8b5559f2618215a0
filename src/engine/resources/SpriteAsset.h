#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/resources/Asset.h"
#include "engine/resources/TextureAsset.h"

namespace engine {

// A sprite over the whole of a texture asset: what a pack gives for a texture asked for as
// `AssetType::Sprite`.
class SpriteAsset : public Asset {
 public:
  explicit SpriteAsset(std::shared_ptr<TextureAsset> texture);

  const std::shared_ptr<TextureAsset>& texture() const { return texture_; }
  // In pixels of the texture.
  const Rect& rect() const { return rect_; }

 private:
  std::shared_ptr<TextureAsset> texture_;
  Rect rect_;
};

}  // namespace engine
