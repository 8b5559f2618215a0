#include "engine/physics/BruteForcePhysics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

bool ValidQuery(const Ray& ray, float maxDistance) {
  return maxDistance >= 0.0f && ray.direction().SqrMagnitude() > 0.0f &&
         std::isfinite(ray.origin().x) && std::isfinite(ray.origin().y) &&
         std::isfinite(ray.origin().z);
}

}  // namespace

bool BruteForcePhysics::Eligible(const Collider& c, std::uint32_t layerMask,
                                 bool hitTriggers) const {
  return (hitTriggers || !c.isTrigger) && LayerInMask(c.gameObject().layer(), layerMask);
}

std::optional<RaycastHit> BruteForcePhysics::Raycast(const Ray& ray, float maxDistance,
                                                     std::uint32_t layerMask,
                                                     bool hitTriggers) const {
  return SphereCast(ray, 0.0f, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> BruteForcePhysics::RaycastAll(const Ray& ray, float maxDistance,
                                                      std::uint32_t layerMask,
                                                      bool hitTriggers) const {
  std::vector<RaycastHit> hits;
  if (!ValidQuery(ray, maxDistance)) return hits;
  for (Collider* c : colliders_) {
    if (!Eligible(*c, layerMask, hitTriggers)) continue;
    if (auto hit = c->Cast(ray, 0.0f, maxDistance)) hits.push_back(*hit);
  }
  return hits;
}

std::optional<RaycastHit> BruteForcePhysics::SphereCast(const Ray& ray, float radius,
                                                        float maxDistance, std::uint32_t layerMask,
                                                        bool hitTriggers) const {
  if (!ValidQuery(ray, maxDistance) || !(radius >= 0.0f)) return std::nullopt;
  std::optional<RaycastHit> best;
  for (Collider* c : colliders_) {
    if (!Eligible(*c, layerMask, hitTriggers)) continue;
    auto hit = c->Cast(ray, radius, maxDistance);
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  }
  return best;
}

Collider2D* BruteForcePhysics::OverlapPoint(Vector2 point, std::uint32_t layerMask) const {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
  for (Collider2D* c : colliders2D_)
    if (LayerInMask(c->gameObject().layer(), layerMask) && c->OverlapPoint(point)) return c;
  return nullptr;
}

void BruteForcePhysics::Add(Collider& collider) {
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end())
    colliders_.push_back(&collider);
}
void BruteForcePhysics::Remove(Collider& collider) {
  std::erase(colliders_, &collider);
}
void BruteForcePhysics::Add(Collider2D& collider) {
  if (std::find(colliders2D_.begin(), colliders2D_.end(), &collider) == colliders2D_.end())
    colliders2D_.push_back(&collider);
}
void BruteForcePhysics::Remove(Collider2D& collider) {
  std::erase(colliders2D_, &collider);
}

}  // namespace engine
