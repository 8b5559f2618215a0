#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace engine {

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height,
                                             std::vector<std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    Log::Error("texture of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
               std::to_string(std::max(width, 0) * std::max(height, 0) * 4) + " bytes, got " +
               std::to_string(rgba.size()));
    return nullptr;
  }
  return std::make_shared<Texture2D>(width, height, std::move(rgba));
}

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {}

Color Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  if (!std::isfinite(u) || !std::isfinite(v)) return GetPixel(0, 0);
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
