#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <string>

#include "engine/log/Log.h"

namespace engine {

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> encoded, Format format) {
  if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT_MAX)) {
    Log::Error("Texture2D: no image data");
    return nullptr;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(encoded.data());
  const int length = static_cast<int>(encoded.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  // The size first, so that a huge declared size allocates nothing.
  if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
    Log::Error(std::string("Texture2D: image does not decode: ") + stbi_failure_reason());
    return nullptr;
  }
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    Log::Error("Texture2D: image of " + std::to_string(width) + "x" + std::to_string(height) +
               " is too large");
    return nullptr;
  }
  const int wanted = format == Format::RGB24 ? 3 : 4;
  std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
      stbi_load_from_memory(data, length, &width, &height, &channels, wanted), &stbi_image_free);
  if (!decoded) {
    Log::Error(std::string("Texture2D: image does not decode: ") + stbi_failure_reason());
    return nullptr;
  }
  // stb gives the top row first; stored bottom row first.
  const std::size_t row = static_cast<std::size_t>(width) * wanted;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const stbi_uc* source = decoded.get() + static_cast<std::size_t>(height - 1 - y) * row;
    std::copy(source, source + row, pixels.begin() + static_cast<std::ptrdiff_t>(y * row));
  }
  return std::make_shared<Texture2D>(width, height, format, std::move(pixels));
}

Texture2D::Texture2D(int width, int height, Format format, std::vector<std::uint8_t> pixels)
    : width_(width), height_(height), format_(format), pixels_(std::move(pixels)) {}

}  // namespace engine
