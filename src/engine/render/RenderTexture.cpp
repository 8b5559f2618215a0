/*
 * Creates the textures cameras draw into, starting from zeroed RGBA bytes, four per pixel.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture2D(width, height, Format::RGBA32,
                std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)),
      depthBits_(depthBits) {}

// Makes a new texture on each call. Only this path clamps the sides; the constructor takes them as
// given.
std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
  return std::make_shared<RenderTexture>(std::clamp(width, 1, kMaxSide),
                                         std::clamp(height, 1, kMaxSide), depthBits);
}

}  // namespace engine
