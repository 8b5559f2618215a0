/*
 * Decodes an image file to RGBA and keeps it as a texture with the bottom row first. Decode runs
 * its checks from cheap to costly, so an oversized image is refused before its pixels are
 * allocated. The constructor turns the rows over once; Row undoes that for callers counting from
 * the top, while texture() and CopyTexture() hand on the stored order.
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
  // stb_image takes the length as an int, so a larger size would not survive the casts below.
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
  // Widened before multiplying so that int cannot overflow. 2048x1024 takes 8,388,608 bytes; a
  // size equal to the limit passes.
  const std::uint64_t size = std::uint64_t(width) * std::uint64_t(height) * 4;
  if (size > maxDecodedBytes) {
    error = "the image is " + std::to_string(width) + "x" + std::to_string(height) + ", " +
            std::to_string(size) + " bytes decoded, more than the " +
            std::to_string(maxDecodedBytes) + " bytes an image may take";
    return nullptr;
  }
  // Four channels are requested whatever the file holds, so the buffer is width x height x 4 and
  // `channels` only reports the source. The deleter frees it on every return.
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
  return std::make_shared<TextureAsset>(width, height,
                                        std::span<const std::uint8_t>(decoded.get(), decodedSize));
}

namespace {

// Rows of `pixels` (RGBA) in the other order.
std::vector<std::uint8_t> Flipped(int width, int height, std::span<const std::uint8_t> pixels) {
  // With 3 rows, output row 0 takes source row 2, row 1 stays and row 2 takes row 0.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> rows(pixels.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.data() + row * static_cast<std::size_t>(height - 1 - y), row,
                rows.data() + row * static_cast<std::size_t>(y));
  return rows;
}

}  // namespace

// `pixels` must hold width x height x 4 bytes, top row first; they are copied, so the decoder's
// buffer may go afterwards.
TextureAsset::TextureAsset(int width, int height, std::span<const std::uint8_t> pixels)
    : texture_(std::make_shared<Texture2D>(width, height, Texture2D::Format::RGBA32,
                                           Flipped(width, height, pixels))) {}

int TextureAsset::width() const { return texture_->width(); }
int TextureAsset::height() const { return texture_->height(); }
std::size_t TextureAsset::decodedBytes() const { return texture_->pixels().size(); }

// `y` counts from the top and must lie in 0..height-1. For a height of 3, Row(0) starts at stored
// row 2. The result is a view, not a copy.
std::span<const std::uint8_t> TextureAsset::Row(int y) const {
  const std::size_t row = static_cast<std::size_t>(width()) * 4;
  return std::span(texture_->pixels()).subspan(row * static_cast<std::size_t>(height() - 1 - y), row);
}

// The name is brought up to date on each call, so a texture handed out before the asset was named
// keeps its old name until the next call.
const std::shared_ptr<Texture2D>& TextureAsset::texture() const {
  // Packs name their assets once loaded; the texture follows.
  if (texture_->name() != name()) texture_->setName(name());
  return texture_;
}

// The stored pixels are already bottom row first, so they go in as they are; flipping again would
// turn the copy upside down.
std::shared_ptr<Texture2D> TextureAsset::CopyTexture() const {
  auto copy = std::make_shared<Texture2D>(width(), height(), Texture2D::Format::RGBA32,
                                          texture_->pixels());
  copy->setName(name());
  return copy;
}

}  // namespace engine
