#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

class Texture2D;

// A decoded image (.png .jpg) held as one RGBA8 texture: every widget, sprite and atlas that
// shows the image shows that texture, so backends upload it once and draw it in one batch.
class TextureAsset : public Asset {
 public:
  // Images wider or taller than this are refused.
  static constexpr int kMaxSide = 8192;

  // `pixels`: width x height RGBA, top row first.
  TextureAsset(int width, int height, std::span<const std::uint8_t> pixels);

  // Null, with the reason in `error`, when the bytes are not a readable image or its header
  // gives a decoded size (width x height x 4) over `maxDecodedBytes`.
  static std::shared_ptr<TextureAsset> Decode(std::span<const std::uint8_t> bytes,
                                              std::uint64_t maxDecodedBytes, std::string& error);

  int width() const;
  int height() const;
  // Row `y` of the image counted from the top: width x 4 bytes.
  std::span<const std::uint8_t> Row(int y) const;
  std::size_t decodedBytes() const;
  // The image's texture (bottom row first, as textures hold them, so it shows the picture
  // upright), named after this asset; the same one each time.
  const std::shared_ptr<Texture2D>& texture() const;
  // A texture of its own with a copy of the pixels, named after this asset: for a user that
  // must not share (one that changes its pixels).
  std::shared_ptr<Texture2D> CopyTexture() const;

 private:
  std::shared_ptr<Texture2D> texture_;
};

}  // namespace engine
