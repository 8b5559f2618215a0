/*
 * Finds the object under a screen point. The list of cameras is kept sorted by AddCamera; one
 * Raycast walks it and asks the other for each usable camera. Hits from the general ray test are
 * filtered by the sprite's alpha, so that transparent pixels let the ray through to what lies
 * behind.
 */
#include "gesture/ScreenRaycaster.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentSingleton.h"
#include "uikit/UICamera.h"

namespace gesture {

ScreenRaycaster& ScreenRaycaster::Shared(engine::Engine& engine) {
  return engine::ComponentSingleton<ScreenRaycaster>::Get(engine);
}

void ScreenRaycaster::AddCamera(engine::Camera& camera) {
  // Emptied references must go first, because the sort below dereferences every entry without a
  // check.
  std::erase_if(cameras_, [](const engine::Ref<engine::Camera>& c) { return !c; });
  const bool known =
      std::any_of(cameras_.begin(), cameras_.end(),
                  [&](const engine::Ref<engine::Camera>& c) { return c.get() == &camera; });
  if (!known) cameras_.emplace_back(&camera);
  // Depths are compared only here: a camera whose depth changes later keeps its place until the
  // next AddCamera, which sorts even if the camera is already known. Equal depths keep their order
  // of adding.
  std::stable_sort(cameras_.begin(), cameras_.end(),
                   [](const auto& a, const auto& b) { return a.get()->depth > b.get()->depth; });
}

std::vector<engine::Camera*> ScreenRaycaster::cameras() const {
  std::vector<engine::Camera*> out;
  for (const auto& c : cameras_)
    if (engine::Camera* cam = c.get()) out.push_back(cam);
  return out;
}

std::optional<ScreenRaycaster::Hit> ScreenRaycaster::Raycast(engine::Vector2 screenPoint) const {
  for (engine::Camera* cam : cameras()) {
    if (!cam->enabled() || !cam->gameObject().activeInHierarchy()) continue;
    // A camera that finds nothing passes the point on to the next lower depth.
    if (auto hit = Raycast(*cam, screenPoint)) return hit;
  }
  return std::nullopt;
}

std::optional<ScreenRaycaster::Hit> ScreenRaycaster::Raycast(const engine::Camera& camera,
                                                             engine::Vector2 screenPoint) const {
  const engine::Physics& physics = camera.engine().physics();
  const engine::Ray ray = camera.ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  // An ignore mask of 4 gives 0xFFFFFFFB, every layer except layer 2.
  const std::uint32_t mask = ~IgnoreLayerMask;
  // A miss here does not end the search; the tests below still run for this camera.
  if (UsePhysics2D && camera.orthographic) {
    if (engine::Collider2D* c = physics.OverlapPoint({ray.origin().x, ray.origin().y}, mask))
      return Hit{&c->gameObject(), ray.origin()};
  }
  if (RayThickness > 0) {
    // The thickness is a diameter: 2 casts a sphere of radius 1.
    if (auto hit =
            physics.SphereCast(ray, RayThickness * 0.5f, engine::Physics::kInfinity, mask, true))
      return Hit{&hit->collider->gameObject(), hit->point};
  }
  // The mask must equal layer 5 alone; a camera that draws other layers as well takes the general
  // path below. A miss on the widgets ends this camera's search.
  if (camera.cullingMask == kUILayerMask) {
    if (auto hit = uikit::UICamera::RaycastWidgets(camera, screenPoint, kMaxDistance, kUILayerMask))
      return Hit{&hit->collider->gameObject(), hit->point};
    return std::nullopt;
  }
  const engine::Vector3 eye = camera.transform().position();
  std::optional<Hit> best;
  float bestDistance = 0;
  // Every hit is examined, as the nearest may be transparent. With hits 5 and 8 units away, the
  // first on a pixel of alpha 0.5, the first is skipped and the second wins.
  for (const engine::RaycastHit& hit :
       physics.RaycastAll(ray, kMaxDistance, camera.cullingMask, true)) {
    engine::GameObject& go = hit.collider->gameObject();
    if (!OpaqueAt(camera, go, hit.point)) continue;
    // Squared distances order the hits just as true distances would.
    const float d = (hit.point - eye).SqrMagnitude();
    if (!best || d < bestDistance) {
      best = Hit{&go, hit.point};
      bestDistance = d;
    }
  }
  return best;
}

bool ScreenRaycaster::OpaqueAt(const engine::Camera& camera, engine::GameObject& object,
                               const engine::Vector3& worldPoint) {
  const auto* renderer = object.GetComponent<engine::SpriteRenderer>();
  if (renderer == nullptr || !renderer->sprite) return true;
  const engine::Vector2 st = SpriteCoordinate(camera, object, *renderer->sprite, worldPoint);
  return renderer->sprite->SampleBilinear(st.x, st.y).a > 0.5f;
}

engine::Vector2 ScreenRaycaster::SpriteCoordinate(const engine::Camera& camera,
                                                  engine::GameObject& object,
                                                  const engine::Sprite& sprite,
                                                  const engine::Vector3& worldPoint) {
  // The sprite's rectangle around the object's position, in viewport space.
  const engine::Vector3 pos = object.transform().position();
  const engine::Vector3 scale = object.transform().lossyScale();
  const engine::Vector2 half = sprite.size() * 0.5f;
  const engine::Vector3 extent{half.x * scale.x, half.y * scale.y, 0};
  const engine::Vector3 lo = camera.WorldToViewportPoint(pos - extent);
  const engine::Vector3 hi = camera.WorldToViewportPoint(pos + extent);
  // With lo.x 0.4, hi.x 0.6 and at.x 0.55 the relative place is 0.75. A pivot at 32 of a 64 wide
  // rectangle adds 0.5 - 0.5 and leaves 0.75; a pivot at 0 gives 0.25.
  const engine::Vector3 at = camera.WorldToViewportPoint(worldPoint);
  // Relative position in that rectangle, moved by the pivot's distance from the centre.
  return {(at.x - lo.x) / (hi.x - lo.x) + sprite.pivot().x / sprite.rect().width - 0.5f,
          (at.y - lo.y) / (hi.y - lo.y) + sprite.pivot().y / sprite.rect().height - 0.5f};
}

}  // namespace gesture
