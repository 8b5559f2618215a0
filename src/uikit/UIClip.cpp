/*
 * Cuts a convex polygon to a rectangle one straight line at a time, then slices what is left along
 * the inner lines of the soft bands. KeepSide makes each cut, and ClipToArea feeds its result into
 * the next one. Alpha is scaled last, per vertex, because the slices have to exist before the fade
 * can be set at their corners.
 */
#include "uikit/UIClip.h"

#include <algorithm>

namespace uikit {
namespace {

UIVertex LerpVertex(const UIVertex& a, const UIVertex& b, float t) {
  return {engine::Vector3::Lerp(a.position, b.position, t), a.u + (b.u - a.u) * t,
          a.v + (b.v - a.v) * t,
          {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
           a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t}};
}

float Coordinate(const UIVertex& v, bool vertical) {
  return vertical ? v.position.y : v.position.x;
}

// The part of the polygon on the side of the line where sign * (coordinate - at) >= 0.
void KeepSide(std::span<const UIVertex> in, bool vertical, float at, float sign,
              std::vector<UIVertex>& out) {
  out.clear();
  const std::size_t n = in.size();
  for (std::size_t i = 0; i < n; ++i) {
    const UIVertex& a = in[i];
    const UIVertex& b = in[(i + 1) % n];
    const float da = sign * (Coordinate(a, vertical) - at);
    const float db = sign * (Coordinate(b, vertical) - at);
    if (da >= 0) out.push_back(a);
    // The edge crosses the line, so a vertex goes in at the crossing: da = 2 and db = -6 give t =
    // 0.25. The two signs differ here, so the divisor is not zero.
    if ((da >= 0) != (db >= 0)) out.push_back(LerpVertex(a, b, da / (da - db)));
  }
  if (out.size() < 3) out.clear();
}

// Without a band the edge is hard and the factor is 1, which also avoids a division by zero. Five
// units into a band of 20 gives 0.25.
float Fade(float fromEdge, float soft) {
  return soft > 0 ? std::clamp(fromEdge / soft, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

void ClipToArea(std::span<const UIVertex> polygon, const UIClipArea& area,
                std::vector<UIVertex>& out, std::vector<int>& sizes) {
  // The hard edges first, then splits along the inner lines of the soft bands.
  std::vector<UIVertex> a(polygon.begin(), polygon.end());
  // KeepSide clears its output before it reads its input, so the two must be separate buffers.
  std::vector<UIVertex> b;
  const struct {
    bool vertical;
    float at;
    float sign;
  } edges[] = {{false, area.left, 1}, {false, area.right, -1}, {true, area.bottom, 1},
               {true, area.top, -1}};
  for (const auto& e : edges) {
    KeepSide(a, e.vertical, e.at, e.sign, b);
    a.swap(b);
    // Results are appended, so out and sizes keep whatever they held before.
    if (a.empty()) return;
  }
  std::vector<std::vector<UIVertex>> parts{a};
  // A band takes at most half the area, so opposite bands can meet but not overlap: a width of 100
  // with softX 80 gives 50.
  const float sx = std::min(area.softX, (area.right - area.left) * 0.5f);
  const float sy = std::min(area.softY, (area.top - area.bottom) * 0.5f);
  const struct {
    bool vertical;
    float at;
    bool used;
  } splits[] = {{false, area.left + sx, sx > 0}, {false, area.right - sx, sx > 0},
                {true, area.bottom + sy, sy > 0}, {true, area.top - sy, sy > 0}};
  for (const auto& s : splits) {
    if (!s.used) continue;
    std::vector<std::vector<UIVertex>> next;
    for (const auto& part : parts) {
      // Both sides are kept here, so a part is divided rather than trimmed.
      for (const float sign : {-1.0f, 1.0f}) {
        KeepSide(part, s.vertical, s.at, sign, b);
        if (!b.empty()) next.push_back(b);
      }
    }
    parts.swap(next);
  }
  for (auto& part : parts) {
    for (UIVertex& v : part) {
      const float x = v.position.x;
      const float y = v.position.y;
      // The factors multiply: halfway through two bands at a corner leaves 0.25 of the alpha.
      v.color.a *= Fade(x - area.left, sx) * Fade(area.right - x, sx) * Fade(y - area.bottom, sy) *
                   Fade(area.top - y, sy);
      out.push_back(v);
    }
    sizes.push_back(static_cast<int>(part.size()));
  }
}

}  // namespace uikit
