#include "engine/resources/TextureAsset.h"

#include <climits>
#include <string>

#include <stb/stb_image.h>  // implemented once, in engine/render/StbImage.cpp

namespace engine {

std::shared_ptr<TextureAsset> TextureAsset::Decode(std::span<const std::uint8_t> bytes,
                                                   std::string& error) {
  if (bytes.size() > INT_MAX) {
    error = "the image file is too large";
    return nullptr;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  // The size is checked before decoding, so a forged header cannot make us allocate.
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                            &channels) != 0 &&
      (width > kMaxSide || height > kMaxSide)) {
    error = "the image is larger than " + std::to_string(kMaxSide) + " pixels a side";
    return nullptr;
  }
  std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                            &channels, 4),
      stbi_image_free);
  if (!decoded) {
    error = std::string("the image does not decode: ") + stbi_failure_reason();
    return nullptr;
  }
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  std::vector<std::uint8_t> pixels(decoded.get(), decoded.get() + size);
  return std::make_shared<TextureAsset>(width, height, std::move(pixels));
}

}  // namespace engine
