#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace engine {
namespace {

// A JPEG's Huffman tables (DHT segments) may define at most 256 codes each: the decoder writes
// the codes of a longer table past its end. Every marker is looked at, those between and after
// scans too (bytes of coded data are never 0xFF followed by a marker code), each table read as
// the decoder reads it: 16 counts, then as many values as they add up to. The decoder skips
// fill bytes (0xFF) before the start marker too.
std::string JpegRefusal(std::span<const std::uint8_t> e) {
  const auto byte = [&](std::size_t at) -> int { return at < e.size() ? e[at] : 0; };
  std::size_t at = 0;
  while (at + 1 < e.size()) {
    const int marker = e[at + 1];
    // Coded data, fill bytes, stuffed zeros and the markers that have no length.
    if (e[at] != 0xFF || marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
      at += 2;
      continue;
    }
    const std::size_t length = (std::size_t(byte(at + 2)) << 8) | std::size_t(byte(at + 3));
    if (marker == 0xC4) {
      long left = static_cast<long>(length) - 2;
      std::size_t table = at + 4;
      while (left > 0 && table < e.size()) {
        std::size_t codes = 0;
        for (std::size_t i = 1; i <= 16; ++i) codes += static_cast<std::size_t>(byte(table + i));
        if (codes > 256) return "a JPEG Huffman table defines more than 256 codes";
        table += 17 + codes;
        left -= static_cast<long>(17 + codes);
      }
    }
    at += 2 + length;
  }
  return {};
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> encoded, Format format) {
  // The upper limit keeps the cast to int below exact, since stb takes its length as an int.
  if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT_MAX)) {
    Log::Error("Texture2D: no image data");
    return nullptr;
  }
  if (const std::string why = EncodedRefusal(encoded); !why.empty()) {
    Log::Error("Texture2D: image does not decode: " + why);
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
  // Checked before the load, which bounds the largest RGBA result to 4096 * 4096 * 4 bytes, 64
  // MiB.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    Log::Error("Texture2D: image of " + std::to_string(width) + "x" + std::to_string(height) +
               " is too large");
    return nullptr;
  }
  // stb converts to this channel count whatever the file holds, so rows are sized by `wanted`;
  // `channels` receives the file's own count.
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
    // With a height of 3, stored row 0 comes from decoded row 2 and stored row 2 from decoded row
    // 0.
    const stbi_uc* source = decoded.get() + static_cast<std::size_t>(height - 1 - y) * row;
    std::copy(source, source + row, pixels.begin() + static_cast<std::ptrdiff_t>(y * row));
  }
  return std::make_shared<Texture2D>(width, height, format, std::move(pixels));
}

std::string Texture2D::EncodedRefusal(std::span<const std::uint8_t> encoded) {
  if (!encoded.empty() && encoded[0] == 0xFF) return JpegRefusal(encoded);
  static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (encoded.size() < 8 || !std::equal(kPngSignature, kPngSignature + 8, encoded.begin()))
    return {};
  // Each chunk: 4-byte big-endian length, 4-byte type, the data, 4-byte CRC.
  // The decoder reads the end chunk without its CRC; every other chunk must be whole, the last
  // one too (a cut-off header still makes the decoder reserve the length it claims).
  std::size_t at = 8;
  while (at < encoded.size()) {
    const std::uint8_t* chunk = encoded.data() + at;
    const std::size_t left = encoded.size() - at;
    if (left >= 8 && std::equal(chunk + 4, chunk + 8, "IEND")) break;
    if (left < 12) return "a PNG chunk runs past the end of the file";
    const std::size_t length = (std::size_t(chunk[0]) << 24) | (std::size_t(chunk[1]) << 16) |
                               (std::size_t(chunk[2]) << 8) | chunk[3];
    if (length > left - 12) return "a PNG chunk runs past the end of the file";
    at += 12 + length;
  }
  return {};
}

Texture2D::Texture2D(int width, int height, Format format, std::vector<std::uint8_t> pixels)
    : width_(width), height_(height), format_(format), pixels_(std::move(pixels)) {}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height,
                                             std::vector<std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    Log::Error("texture of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
               std::to_string(std::max(width, 0) * std::max(height, 0) * 4) + " bytes, got " +
               std::to_string(rgba.size()));
    return nullptr;
  }
  return std::make_shared<Texture2D>(width, height, Format::RGBA32, std::move(rgba));
}

bool Texture2D::SetPixels(std::vector<std::uint8_t> pixels) {
  if (pixels.size() != pixels_.size()) return false;
  pixels_ = std::move(pixels);
  ++revision_;
  changes_.clear();
  return true;
}

namespace {
// Rectangle changes remembered: a backend further behind uploads the whole image.
constexpr std::size_t kKeptChanges = 64;
}  // namespace

void Texture2D::MarkChanged(const PixelRect& rect) {
  const int x0 = std::clamp(rect.x, 0, width_);
  const int y0 = std::clamp(rect.y, 0, height_);
  const int x1 = std::clamp(rect.x + rect.width, x0, width_);
  const int y1 = std::clamp(rect.y + rect.height, y0, height_);
  if (changes_.size() == kKeptChanges) changes_.erase(changes_.begin());
  changes_.push_back({++revision_, {x0, y0, x1 - x0, y1 - y0}});
}

PixelRect Texture2D::ChangedSince(std::uint64_t revision) const {
  if (revision >= revision_) return {};
  // Revisions of the remembered changes run without gaps up to the current one.
  if (changes_.empty() || changes_.front().revision > revision + 1) return {0, 0, width_, height_};
  PixelRect changed;
  for (const Change& c : changes_)
    if (c.revision > revision) changed = changed.Union(c.rect);
  return changed;
}

Color Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::size_t n = static_cast<std::size_t>(channels());
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * n];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, n == 4 ? p[3] / 255.0f : 1.0f};
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  if (!std::isfinite(u) || !std::isfinite(v)) return GetPixel(0, 0);
  // The half-pixel shift puts whole numbers on pixel centres. At width 4, u = 0.5 gives x = 1.5,
  // an equal mix of pixels 1 and 2; u = 0 gives -0.5, where pixels -1 and 0 both clamp to 0 and
  // yield the plain edge colour.
  const float x = std::clamp(u, 0.0f, 1.0f) * width_ - 0.5f;
  const float y = std::clamp(v, 0.0f, 1.0f) * height_ - 0.5f;
  const float fx0 = std::floor(x);
  const float fy0 = std::floor(y);
  const float tx = x - fx0;
  const float ty = y - fy0;
  const int x0 = static_cast<int>(fx0);
  const int y0 = static_cast<int>(fy0);
  const auto mix = [](Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t};
  };
  const Color bottom = mix(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
  const Color top = mix(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
  return mix(bottom, top, ty);
}

}  // namespace engine
