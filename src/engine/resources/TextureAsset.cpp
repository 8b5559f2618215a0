/*
 * Turns encoded image bytes into RGBA8 pixels with stb_image, and those pixels into a scene
 * texture. Decode goes through its refusals before the full decode: file length, Texture2D's own
 * check, then the header's size against the side and byte limits. The asset keeps its rows from
 * the top, and CreateTexture hands over a flipped copy.
 */
#include "engine/resources/TextureAsset.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>  // implemented once, in engine/render/StbImage.cpp

namespace engine {

std::shared_ptr<TextureAsset> TextureAsset::Decode(std::span<const std::uint8_t> bytes,
                                                   std::uint64_t maxDecodedBytes,
                                                   std::string& error) {
  // stb_image takes int lengths, so this keeps the casts below exact.
  if (bytes.size() > INT_MAX) {
    error = "the image file is too large";
    return nullptr;
  }
  if (std::string why = Texture2D::EncodedRefusal(bytes); !why.empty()) {
    error = "the image does not decode: " + why;
    return nullptr;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  // The header is checked before decoding, so a forged size cannot make us allocate.
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                            &channels) == 0) {
    error = std::string("the image does not decode: ") + stbi_failure_reason();
    return nullptr;
  }
  if (width > kMaxSide || height > kMaxSide) {
    error = "the image is larger than " + std::to_string(kMaxSide) + " pixels a side";
    return nullptr;
  }
  // Computed in 64 bits, with 4 bytes per pixel whatever the file holds, as the decode below asks
  // for RGBA. A 4096x4096 image takes 67108864 bytes and still passes a limit of exactly that
  // size.
  const std::uint64_t size = std::uint64_t(width) * std::uint64_t(height) * 4;
  if (size > maxDecodedBytes) {
    error = "the image is " + std::to_string(width) + "x" + std::to_string(height) + ", " +
            std::to_string(size) + " bytes decoded, more than the " +
            std::to_string(maxDecodedBytes) + " bytes an image may take";
    return nullptr;
  }
  // The final 4 forces four channels in the output; `channels` still reports the file's own count,
  // so it must not be used to size the buffer. The pointer frees stb's memory even if the copy
  // below throws.
  std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                            &channels, 4),
      stbi_image_free);
  if (!decoded) {
    error = std::string("the image does not decode: ") + stbi_failure_reason();
    return nullptr;
  }
  const std::size_t decodedSize =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  std::vector<std::uint8_t> pixels(decoded.get(), decoded.get() + decodedSize);
  return std::make_shared<TextureAsset>(width, height, std::move(pixels));
}

std::vector<std::uint8_t> TextureAsset::RowsFromBottom() const {
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> rows(pixels_.size());
  // With a height of 3, output rows 0, 1 and 2 come from source rows 2, 1 and 0.
  for (int y = 0; y < height_; ++y)
    std::copy_n(pixels_.data() + row * static_cast<std::size_t>(height_ - 1 - y), row,
                rows.data() + row * static_cast<std::size_t>(y));
  return rows;
}

std::shared_ptr<Texture2D> TextureAsset::CreateTexture() const {
  auto texture = Texture2D::Create(width_, height_, RowsFromBottom());
  if (texture) texture->setName(name());
  return texture;
}

}  // namespace engine
