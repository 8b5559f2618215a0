/*
 * Computes how far a ray travels before it enters a sphere, a box or a box with rounded edges.
 * Sphere and Cylinder solve a quadratic, Box intersects three slabs, and RoundedBox takes the
 * nearest entry found by all of them. Directions must have unit length, because Sphere leaves the
 * squared length out of its equation.
 */
#include "engine/physics/ShapeCast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

float Get(const Vector3& v, int i) {
  return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Entry into an infinite cylinder around the line through `at` along axis a.
std::optional<float> Cylinder(Vector3 origin, Vector3 dir, int a, Vector3 at, float radius) {
  // b and c are the axes across the cylinder; without the part along a this is a circle test in
  // their plane.
  const int b = (a + 1) % 3;
  const int c = (a + 2) % 3;
  const float ob = Get(origin, b) - Get(at, b);
  const float oc = Get(origin, c) - Get(at, c);
  const float db = Get(dir, b);
  const float dc = Get(dir, c);
  // The projected direction is shorter than 1, so the quadratic keeps its leading factor. Near
  // zero the ray runs along the axis and can't enter through the side.
  const float qa = db * db + dc * dc;
  if (qa < 1e-12f) return std::nullopt;
  const float qb = ob * db + oc * dc;
  const float qc = ob * ob + oc * oc - radius * radius;
  if (qc <= 0.0f) return std::nullopt;  // starts inside
  const float disc = qb * qb - qa * qc;
  if (disc < 0.0f) return std::nullopt;
  const float t = (-qb - std::sqrt(disc)) / qa;
  if (t < 0.0f) return std::nullopt;
  return t;
}

}  // namespace

std::optional<float> ShapeCast::Sphere(Vector3 origin, Vector3 dir, Vector3 center, float radius) {
  const Vector3 m = origin - center;
  const float c = Vector3::Dot(m, m) - radius * radius;
  if (c <= 0.0f) return std::nullopt;  // starts inside
  const float b = Vector3::Dot(m, dir);
  if (b > 0.0f) return std::nullopt;  // moving away
  // With the center 5 ahead and radius 2, b = -5, c = 21 and disc = 4, so the entry is at 5 - 2 =
  // 3.
  const float disc = b * b - c;
  if (disc < 0.0f) return std::nullopt;
  return -b - std::sqrt(disc);
}

std::optional<float> ShapeCast::Box(Vector3 origin, Vector3 dir, Vector3 extents, int* axis) {
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  int entry = 0;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    const float o = Get(origin, i);
    const float d = Get(dir, i);
    const float e = Get(extents, i);
    if (o < -e || o > e) inside = false;
    // A ray parallel to these two faces misses when it starts outside them; otherwise this axis
    // sets no limit on the distance.
    if (std::fabs(d) < 1e-12f) {
      if (o < -e || o > e) return std::nullopt;
      continue;
    }
    float t1 = (-e - o) / d;
    float t2 = (e - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    // The box is entered when the last slab is entered, so the largest t1 wins and its axis names
    // the face.
    if (t1 > tmin) {
      tmin = t1;
      entry = i;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  if (inside || tmin < 0.0f) return std::nullopt;
  if (axis != nullptr) *axis = entry;
  return tmin;
}

std::optional<float> ShapeCast::RoundedBox(Vector3 origin, Vector3 dir, Vector3 extents,
                                           float radius) {
  // The swept volume is the union of three boxes grown along one axis each, twelve edge
  // cylinders and eight corner spheres; its first contact is the nearest entry into any of them.
  const Vector3 closest{std::clamp(origin.x, -extents.x, extents.x),
                        std::clamp(origin.y, -extents.y, extents.y),
                        std::clamp(origin.z, -extents.z, extents.z)};
  // The start has to be checked against the whole rounded shape: a part that contains the start
  // returns nothing, while another part could still report a later entry.
  if ((origin - closest).SqrMagnitude() <= radius * radius) return std::nullopt;
  std::optional<float> best;
  const auto keep = [&](std::optional<float> t) {
    if (t && (!best || *t < *best)) best = t;
  };
  for (int a = 0; a < 3; ++a) {
    Vector3 grown = extents;
    (a == 0 ? grown.x : (a == 1 ? grown.y : grown.z)) += radius;
    keep(Box(origin, dir, grown, nullptr));
  }
  for (int a = 0; a < 3; ++a) {
    const int b = (a + 1) % 3;
    const int c = (a + 2) % 3;
    for (float sb : {-1.0f, 1.0f}) {
      for (float sc : {-1.0f, 1.0f}) {
        Vector3 at;
        (b == 0 ? at.x : (b == 1 ? at.y : at.z)) = sb * Get(extents, b);
        (c == 0 ? at.x : (c == 1 ? at.y : at.z)) = sc * Get(extents, c);
        const auto t = Cylinder(origin, dir, a, at, radius);
        // The cylinder is endless, so entries past the ends of the edge are dropped; the corner
        // spheres cover the shape there.
        if (t && std::fabs(Get(origin, a) + *t * Get(dir, a)) <= Get(extents, a)) keep(t);
      }
    }
  }
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f})
        keep(Sphere(origin, dir, {sx * extents.x, sy * extents.y, sz * extents.z}, radius));
  return best;
}

}  // namespace engine
