#pragma once

#include <cmath>

namespace engine {

// Scalar helpers shared by the vector, colour and tween code. Interpolations named Lerp clamp
// their factor to 0..1.
struct MathUtil {
  static constexpr float kPi = 3.14159265358979f;
  static constexpr float kDeg2Rad = kPi / 180.0f;
  static constexpr float kRad2Deg = 57.29578f;

  static constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

  // The factor t for which Lerp(a, b, t) == value, clamped to 0..1; 0 when a == b.
  static constexpr float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
  }

  // Equal up to float rounding: relative 1e-6, with the same absolute floor near zero.
  static bool Approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= std::fmax(1e-6f * scale, 1e-6f);
  }

  // t wrapped into [0, length); 0 when length is not positive. The upper bound is strict even
  // where rounding would land exactly on length (e.g. a tiny negative t).
  static float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = t - std::floor(t / length) * length;
    if (r < 0.0f) r += length;
    return r >= length ? 0.0f : r;
  }

  // t bounced back and forth between 0 and length.
  static float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return length - std::fabs(Repeat(t, 2.0f * length) - length);
  }

  // current moved towards target by at most maxDelta, never past it.
  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
  }

  // Hermite interpolation between from and to, with zero slope at both ends.
  static constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
  }
};

}  // namespace engine
