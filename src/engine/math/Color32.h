#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

// Colour with one byte per channel.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}

  constexpr bool operator==(const Color32&) const = default;

  // Each channel clamped to 0..1 and rounded to the nearest of 0..255; NaN reads as 0.
  static Color32 FromColor(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
  constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

 private:
  static std::uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN, which must not reach the cast
    if (v >= 1.0f) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
  }
};

}  // namespace engine
