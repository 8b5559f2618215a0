/*
 * Makes a sprite that covers a whole texture and takes over its name; the texture must not be
 * null.
 */
#include "engine/resources/SpriteAsset.h"

namespace engine {

// `rect_` reads the member, since the parameter has been moved from, so `texture_` must stay
// declared before it.
SpriteAsset::SpriteAsset(std::shared_ptr<TextureAsset> texture)
    : texture_(std::move(texture)),
      rect_(0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())) {
  setName(texture_->name());
}

}  // namespace engine
