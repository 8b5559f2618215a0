#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

class Texture2D;

// A decoded image (.png .jpg): RGBA8 pixels, rows from the top.
class TextureAsset : public Asset {
 public:
  // Images wider or taller than this are refused.
  static constexpr int kMaxSide = 8192;

  TextureAsset(int width, int height, std::vector<std::uint8_t> pixels)
      : width_(width), height_(height), pixels_(std::move(pixels)) {}

  // Null, with the reason in `error`, when the bytes are not a readable image or its header
  // gives a decoded size (width x height x 4) over `maxDecodedBytes`.
  static std::shared_ptr<TextureAsset> Decode(std::span<const std::uint8_t> bytes,
                                              std::uint64_t maxDecodedBytes, std::string& error);

  int width() const { return width_; }
  int height() const { return height_; }
  std::span<const std::uint8_t> pixels() const { return pixels_; }
  // The pixels with the bottom row first, as textures hold them.
  std::vector<std::uint8_t> RowsFromBottom() const;
  // A texture of the scene holding a copy of the pixels (bottom row first, so it shows the
  // picture upright), named after this asset.
  std::shared_ptr<Texture2D> CreateTexture() const;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
