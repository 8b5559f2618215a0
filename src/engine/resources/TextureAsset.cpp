#include "engine/resources/TextureAsset.h"

#include <climits>

#define STBI_MAX_DIMENSIONS 8192
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

static_assert(TextureAsset::kMaxSide == STBI_MAX_DIMENSIONS);

std::shared_ptr<TextureAsset> TextureAsset::Decode(std::span<const std::uint8_t> bytes,
                                                   std::string& error) {
  if (bytes.size() > INT_MAX) {
    error = "the image file is too large";
    return nullptr;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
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
