#pragma once

#include <optional>

#include "engine/math/Vector3.h"

namespace engine {

// Entry distances of a ray (unit direction) into simple shapes; none when the ray misses, meets
// the shape only behind its origin, or starts inside it.
struct ShapeCast {
  static std::optional<float> Sphere(Vector3 origin, Vector3 dir, Vector3 center, float radius);
  // Axis-aligned box [-extents, extents]; *axis receives the entry face's axis (0..2).
  static std::optional<float> Box(Vector3 origin, Vector3 dir, Vector3 extents, int* axis);
  // A sphere of the radius swept along the ray against the box [-extents, extents]: the ray
  // against the box grown by the radius with rounded edges and corners.
  static std::optional<float> RoundedBox(Vector3 origin, Vector3 dir, Vector3 extents,
                                         float radius);
};

}  // namespace engine
