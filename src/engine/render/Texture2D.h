#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

// An RGBA8 image held in memory, rows bottom to top (row 0 is v = 0).
class Texture2D : public Object {
 public:
  // Null (error logged) unless width and height are positive and the pixels hold exactly
  // width * height * 4 bytes.
  static std::shared_ptr<Texture2D> Create(int width, int height, std::vector<std::uint8_t> rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  std::span<const std::uint8_t> pixels() const { return pixels_; }

  // The pixel at (x, y), each clamped to the image.
  Color GetPixel(int x, int y) const;
  // Bilinear sample at texture coordinates (u, v) in 0..1, clamped at the edges; pixel centres
  // sit at (x + 0.5) / width.
  Color GetPixelBilinear(float u, float v) const;

  Texture2D(int width, int height, std::vector<std::uint8_t> rgba);

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
