#pragma once

#include "engine/math/MathUtil.h"

namespace engine {

// Linear colour with channels nominally in 0..1; values outside are kept (HDR, tint maths).
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static const Color White;
  static const Color Black;
  static const Color Red;
  static const Color Green;
  static const Color Blue;
  static const Color Clear;

  constexpr bool operator==(const Color&) const = default;
  // Channel by channel (tints).
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

  // Written as a(1-t) + bt so that t = 0 and t = 1 give a and b exactly; t clamped to 0..1.
  static constexpr Color Lerp(Color x, Color y, float t) {
    t = MathUtil::Clamp01(t);
    const float s = 1.0f - t;
    return {x.r * s + y.r * t, x.g * s + y.g * t, x.b * s + y.b * t, x.a * s + y.a * t};
  }
};

inline constexpr Color Color::White{1, 1, 1, 1};
inline constexpr Color Color::Black{0, 0, 0, 1};
inline constexpr Color Color::Red{1, 0, 0, 1};
inline constexpr Color Color::Green{0, 1, 0, 1};
inline constexpr Color Color::Blue{0, 0, 1, 1};
inline constexpr Color Color::Clear{0, 0, 0, 0};

}  // namespace engine
