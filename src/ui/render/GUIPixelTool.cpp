/*
 * On a release of mouse button 0, shows what the pointer's ray hits and samples the sprite under
 * the last hit. Update removes the old markers, casts the ray and calls Mark for each point of
 * interest; without a sprite it ends after the hits and its own position. The markers share one
 * sphere mesh held by an engine service, which the first Mark builds.
 */
#include "ui/render/GUIPixelTool.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "gesture/ScreenRaycaster.h"

namespace ui {
namespace {

// One red sphere of radius 0.5 for every marker of the engine.
struct PixelToolMarkerMesh {
  std::shared_ptr<engine::Mesh> mesh;
};

// A latitude-longitude grid of 7 rows by 9 columns, so 63 vertices and 96 triangles. The last
// column repeats the first at a full turn, which closes the seam without wrapping indices.
std::shared_ptr<engine::Mesh> BuildMarkerSphere() {
  constexpr int kRings = 6;
  constexpr int kSegments = 8;
  auto mesh = std::make_shared<engine::Mesh>("Sphere");
  for (int r = 0; r <= kRings; ++r) {
    const float polar = engine::MathUtil::kPi * static_cast<float>(r) / kRings;
    for (int s = 0; s <= kSegments; ++s) {
      const float azimuth = 2 * engine::MathUtil::kPi * static_cast<float>(s) / kSegments;
      mesh->vertices.push_back({0.5f * std::sin(polar) * std::cos(azimuth), 0.5f * std::cos(polar),
                                0.5f * std::sin(polar) * std::sin(azimuth)});
      mesh->colors.push_back({1, 0, 0, 1});
    }
  }
  for (int r = 0; r < kRings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      // b lies one row further on than a, 9 indices later. For r = 1 and s = 2 they are 11 and 20,
      // giving the triangles 11, 20, 12 and 12, 20, 21.
      const int a = r * (kSegments + 1) + s;
      const int b = a + kSegments + 1;
      mesh->triangles.insert(mesh->triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  return mesh;
}

// to_chars writes the shortest text that reads back as the same float, whatever the locale; 32
// characters are enough for that.
std::string PixelToolNumber(float v) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

}  // namespace

void GUIPixelTool::Update() {
  if (!engine().input().GetMouseButtonUp(0)) return;
  // Copied: destroying a child detaches it from the list.
  const std::vector<std::shared_ptr<engine::GameObject>> old = gameObject().children();
  for (const auto& child : old) child->Destroy();

  const engine::Camera* camera = engine::Camera::main(engine());
  std::vector<engine::RaycastHit> hits;
  if (camera != nullptr) {
    const engine::Vector2 pointer = engine().input().mousePosition();
    hits = engine().physics().RaycastAll(camera->ScreenPointToRay({pointer.x, pointer.y, 0}),
                                         engine::Physics::kInfinity, engine::Physics::kAllLayers,
                                         true);
  }
  for (const engine::RaycastHit& hit : hits) Mark(hit.point);
  Mark(transform().position());
  const auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
  if (renderer == nullptr || !renderer->sprite) return;
  const engine::Bounds bounds = renderer->bounds();
  Mark(bounds.min());
  Mark(bounds.max());
  // Also covers a missing camera, since hits is filled only when there is one; *camera below
  // depends on this return.
  if (hits.empty()) return;
  const engine::Sprite& sprite = *renderer->sprite;
  const engine::Vector2 st =
      gesture::ScreenRaycaster::SpriteCoordinate(*camera, gameObject(), sprite, hits.back().point);
  const bool opaque = sprite.SampleBilinear(st.x, st.y).a > 0.5f;
  engine::Log::Info("  >>>>  x=" + PixelToolNumber(st.x) + " y=" + PixelToolNumber(st.y) + "   " +
                    engine::Log::Flag(opaque) + " ");
}

void GUIPixelTool::Mark(const engine::Vector3& at) {
  auto marker = engine::GameObject::Create(engine(), "Sphere", &gameObject());
  marker->transform().setLocalScale({kMarkerScale, kMarkerScale, kMarkerScale});
  // z is replaced by a constant, so the markers lie in one plane whatever the depth of the hit.
  marker->transform().setPosition({at.x, at.y, kMarkerZ});
  auto& shared = engine().Service<PixelToolMarkerMesh>();
  if (!shared.mesh) shared.mesh = BuildMarkerSphere();
  marker->AddComponent<engine::MeshFilter>().mesh = shared.mesh;
  marker->AddComponent<engine::MeshRenderer>();
}

}  // namespace ui
