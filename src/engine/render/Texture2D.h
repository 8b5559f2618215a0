#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/PixelRect.h"

namespace engine {

// An image held in memory: RGB or RGBA, 8 bits per channel. Pixels are stored row by row from
// the bottom row up, as texture coordinates run (row 0 is v = 0).
class Texture2D : public Object {
 public:
  enum class Format { RGB24, RGBA32 };

  // Images beyond this many pixels on a side are refused.
  static constexpr int kMaxSide = 4096;

  // Decodes a JPEG or PNG image into `format`; null (and an error logged) when it does not
  // decode or is too large.
  static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> encoded, Format format);
  // Why encoded image bytes must not reach the decoder, or empty: a PNG chunk whose declared
  // length runs past the end of the bytes, the last chunk's included (the decoder would first
  // reserve what it claims, up to 2 GiB, for a file of a few bytes); a JPEG Huffman table of
  // more than 256 codes (the decoder writes them past the table).
  static std::string EncodedRefusal(std::span<const std::uint8_t> encoded);
  // An RGBA image; null (error logged) unless width and height are positive and the pixels hold
  // exactly width * height * 4 bytes.
  static std::shared_ptr<Texture2D> Create(int width, int height, std::vector<std::uint8_t> rgba);

  // `pixels` holds width x height x channels bytes.
  Texture2D(int width, int height, Format format, std::vector<std::uint8_t> pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  int channels() const { return format_ == Format::RGB24 ? 3 : 4; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Replaces the pixels with as many bytes as there are (false, nothing changed, otherwise);
  // counts a new revision so drawing backends upload the texture again.
  bool SetPixels(std::vector<std::uint8_t> pixels);
  std::uint64_t revision() const { return revision_; }
  // The pixels to change in place; MarkChanged then says where.
  std::span<std::uint8_t> mutablePixels() { return pixels_; }
  // Counts a new revision that changed only the rectangle (of stored rows, clamped to the
  // image), so that backends upload that part alone.
  void MarkChanged(const PixelRect& rect);
  // What changed after `revision`, as one rectangle: empty when nothing did, the whole image
  // when those changes are no longer known.
  PixelRect ChangedSince(std::uint64_t revision) const;

  // The pixel at (x, y), each clamped to the image; RGB images read opaque.
  Color GetPixel(int x, int y) const;
  // Bilinear sample at texture coordinates (u, v) in 0..1, clamped at the edges; pixel centres
  // sit at (x + 0.5) / width.
  Color GetPixelBilinear(float u, float v) const;

 private:
  int width_;
  int height_;
  Format format_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t revision_ = 0;
  struct Change {
    std::uint64_t revision;
    PixelRect rect;
  };
  std::vector<Change> changes_;  // the latest rectangle changes, oldest first
};

}  // namespace engine
