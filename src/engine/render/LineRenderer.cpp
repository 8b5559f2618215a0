/*
 * Stores a polyline's points and turns each stretch between neighbours into a quad in screen
 * pixels. Points go through camera space to pixels before being widened, and width and colour are
 * worked out by point index, not by length along the line. The quads of one line share a single
 * untextured item in the draw list.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderColor.h"
#include "engine/render/RenderView.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void LineRenderer::setPositionCount(int count) {
  positions_.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " out of bounds");
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer.GetPosition: index " + std::to_string(index) + " out of bounds");
    return {};
  }
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::CollectDraws(const RenderView& view, DrawList& list) {
  const std::size_t n = positions_.size();
  if (n < 2 || !view.Sees(gameObject())) return;
  const Matrix4x4 toCamera =
      useWorldSpace ? view.worldToCamera : view.worldToCamera * transform().localToWorldMatrix();
  // The whole line sorts by its object's position, even when its points are in world space far
  // from it.
  list.Begin({0, view.Distance(transform().position()), 0, 0}, nullptr);
  // Each segment is a quad of its own, its ends widened across the segment's direction on screen.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vector3 a = toCamera.MultiplyPoint3x4(positions_[i]);
    const Vector3 b = toCamera.MultiplyPoint3x4(positions_[i + 1]);
    float ax = 0, ay = 0, bx = 0, by = 0;
    // An end that can't be projected drops this segment; the others are still tried.
    if (!view.CameraToPixels(a, ax, ay) || !view.CameraToPixels(b, bx, by)) continue;
    const float dx = bx - ax;
    const float dy = by - ay;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length is skipped too, ahead of the divisions by it.
    if (!(length > 1e-6f)) continue;
    // A direction of (3, 4) has length 5 and gives the unit normal (-0.8, 0.6).
    const float nx = -dy / length;
    const float ny = dx / length;
    const float ta = static_cast<float>(i) / static_cast<float>(n - 1);
    const float tb = static_cast<float>(i + 1) / static_cast<float>(n - 1);
    // Each end scales by its own depth. With three points and widths 1 to 3, the middle one has
    // width 2, so 1 unit to either side.
    const float ha = 0.5f * (startWidth + (endWidth - startWidth) * ta) * view.PixelsPerUnitAt(a.z);
    const float hb = 0.5f * (startWidth + (endWidth - startWidth) * tb) * view.PixelsPerUnitAt(b.z);
    const Color32 ca = Color32::FromColor(Color::Lerp(startColor, endColor, ta));
    const Color32 cb = Color32::FromColor(Color::Lerp(startColor, endColor, tb));
    const int v0 = list.AddVertex(MakeVertex(ax - nx * ha, ay - ny * ha, ca));
    list.AddVertex(MakeVertex(ax + nx * ha, ay + ny * ha, ca));
    list.AddVertex(MakeVertex(bx + nx * hb, by + ny * hb, cb));
    list.AddVertex(MakeVertex(bx - nx * hb, by - ny * hb, cb));
    list.AddQuad(v0, v0 + 1, v0 + 2, v0 + 3);
  }
}

}  // namespace engine
