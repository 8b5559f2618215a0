/*
 * Stores a box as centre and half-size and works out its corners on demand. Growing it goes
 * through the corners: Encapsulate combines the lows and highs, and SetMinMax turns them back into
 * centre and half-size.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Axis-aligned box from its centre and half-size.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr bool operator==(const Bounds&) const = default;

  // lo must not exceed hi on any axis, or the extents turn negative and Contains accepts no point.
  // From 2 and 6 come extents 2 and centre 4.
  constexpr void SetMinMax(Vector3 lo, Vector3 hi) {
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
  }
  // Grows the box to include the point.
  constexpr void Encapsulate(Vector3 p) {
    SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
  }
  constexpr void Encapsulate(const Bounds& b) {
    SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
  }
  // Bounds included.
  constexpr bool Contains(Vector3 p) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
};

}  // namespace engine
