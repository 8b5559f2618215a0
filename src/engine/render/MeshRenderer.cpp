/*
 * Draws a mesh by taking each triangle into camera space, cutting it to texture bounds when the
 * shader calls for that, and projecting the result into the draw list as a fan. The material's
 * shader name decides where texture and tint come from. Two member buffers carry the polygon
 * through clipping and are reused between triangles. Static batching only records a common root on
 * the renderers; drawing doesn't consult it.
 */
#include "engine/render/MeshRenderer.h"

#include <array>
#include <vector>

#include "engine/render/BuiltinShaders.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderColor.h"
#include "engine/render/RenderView.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

MeshPoint Between(const MeshPoint& a, const MeshPoint& b, float t) {
  return {a.position + (b.position - a.position) * t, Color::Lerp(a.color, b.color, t),
          a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

// Cuts the polygon to the side of the texture bound where keep(u, v) holds (Sutherland-Hodgman).
template <class Distance>
void ClipPolygon(std::vector<MeshPoint>& polygon, std::vector<MeshPoint>& scratch, Distance d) {
  // d is a signed distance, zero or more on the kept side. The final swap puts the result back in
  // polygon, so cuts can follow one another.
  scratch.clear();
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const MeshPoint& a = polygon[i];
    const MeshPoint& b = polygon[(i + 1) % polygon.size()];
    const float da = d(a);
    const float db = d(b);
    if (da >= 0) scratch.push_back(a);
    // An edge that crosses the bound adds its crossing point: distances 1 and -3 give t = 0.25.
    // Differing sides keep the divisor from being zero.
    if ((da >= 0) != (db >= 0)) scratch.push_back(Between(a, b, da / (da - db)));
  }
  polygon.swap(scratch);
}

}  // namespace

void MeshRenderer::CombineStatic(GameObject& root) {
  const Ref<GameObject> batch(&root);
  std::vector<GameObject*> pending{&root};
  while (!pending.empty()) {
    GameObject* object = pending.back();
    pending.pop_back();
    // Skipping here also leaves out everything below the inactive object, as its children are
    // never pushed.
    if (!object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      if (auto* renderer = dynamic_cast<MeshRenderer*>(component.get());
          renderer != nullptr && !renderer->destroyed() && renderer->enabled()) {
        renderer->staticBatchRoot_ = batch;
      }
    }
    for (const auto& child : object->children()) pending.push_back(child.get());
  }
}

void MeshRenderer::CollectDraws(const RenderView& view, DrawList& list) {
  if (!view.Sees(gameObject())) return;
  const auto* filter = gameObject().GetComponent<MeshFilter>();
  if (filter == nullptr || !filter->mesh) return;
  const Mesh& mesh = *filter->mesh;
  const Material* m = sharedMaterial_.get();
  if (const auto* skeleton = gameObject().GetComponent<SkeletonRenderer>())
    m = skeleton->MaterialFor(sharedMaterial_).get();
  const bool sea = m != nullptr && m->shader == shaders::kSea;
  const bool clip = m != nullptr && m->shader == shaders::kUVClip;
  const Texture2D* texture = m != nullptr && !sea ? m->GetTexture("_MainTex").get() : nullptr;
  const Color tint = sea ? m->GetColor("_SeaColor") : (m != nullptr ? m->color : Color::White);
  const std::array<float, 4> bounds =
      clip ? shaders::UVClipBounds(*m) : std::array<float, 4>{0, 1, 0, 1};
  const Matrix4x4 toCamera = view.worldToCamera * transform().localToWorldMatrix();
  // Transforming the origin gives the object's own camera depth, so all its triangles sort as one
  // item.
  list.Begin({sortingOrder, toCamera.MultiplyPoint3x4({}).z, 0, 0}, texture);

  const std::size_t n = mesh.vertices.size();
  std::vector<MeshPoint>& polygon = polygon_;
  std::vector<MeshPoint>& scratch = scratch_;
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    polygon.clear();
    for (std::size_t k = 0; k < 3; ++k) {
      const int i = mesh.triangles[t + k];
      // A bad index leaves the polygon short of three points, and the size check below then drops
      // this triangle alone.
      if (i < 0 || static_cast<std::size_t>(i) >= n) break;
      const Color vc = static_cast<std::size_t>(i) < mesh.colors.size() ? mesh.colors[i] : Color::White;
      const Vector2 uv = static_cast<std::size_t>(i) < mesh.uv.size() ? mesh.uv[i] : Vector2{};
      // The sea takes its colour from the material and its fading from the vertices.
      const Color c = sea ? Color{tint.r, tint.g, tint.b, tint.a * vc.a} : tint * vc;
      polygon.push_back({toCamera.MultiplyPoint3x4(mesh.vertices[i]), c, uv.x, uv.y});
    }
    if (polygon.size() != 3) continue;
    if (clip) {
      // Cutting comes before projection, while position, colour and texture coordinates can be
      // interpolated linearly together. Four cuts can leave up to seven points.
      ClipPolygon(polygon, scratch, [&](const MeshPoint& p) { return p.u - bounds[0]; });
      ClipPolygon(polygon, scratch, [&](const MeshPoint& p) { return bounds[1] - p.u; });
      ClipPolygon(polygon, scratch, [&](const MeshPoint& p) { return p.v - bounds[2]; });
      ClipPolygon(polygon, scratch, [&](const MeshPoint& p) { return bounds[3] - p.v; });
      if (polygon.size() < 3) continue;
    }
    int first = 0;
    int previous = 0;
    bool ok = true;
    for (std::size_t k = 0; ok && k < polygon.size(); ++k) {
      float x = 0;
      float y = 0;
      // A point that can't be projected ends the fan; an unclipped triangle is then dropped whole,
      // as it is added only at its third point.
      ok = view.CameraToPixels(polygon[k].position, x, y);
      if (!ok) break;
      const int index = list.AddVertex(
          MakeVertex(x, y, Color32::FromColor(polygon[k].color), polygon[k].u, polygon[k].v));
      if (k == 0) first = index;
      // Five points give triangles 0-1-2, 0-2-3 and 0-3-4; a fan is enough because a clipped
      // triangle stays convex.
      if (k >= 2) list.AddTriangle(first, previous, index);
      previous = index;
    }
  }
}

}  // namespace engine
