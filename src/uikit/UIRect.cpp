/*
 * Links each rectangle to the nearest one above it and multiplies alphas along that chain. The
 * link is kept with the engine's hierarchy version and looked up again when that number differs.
 * Edge middles come from the corners a subclass supplies, and anchors are applied on enable or
 * start if the update mode says so.
 */
#include "uikit/UIRect.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace uikit {

UIRect* UIRect::FindInParents(engine::GameObject& object) {
  for (engine::GameObject* go = &object; go != nullptr; go = go->parent())
    if (auto* r = go->GetComponent<UIRect>()) return r;
  return nullptr;
}

UIRect* UIRect::parentRect() const {
  const std::uint64_t version = engine().hierarchyVersion();
  if (parentRectVersion_ != version) {
    engine::GameObject* p = gameObject().parent();
    // Starts at the parent object, so a rectangle on this same object is not taken as its own
    // parent.
    parentRect_ = p != nullptr ? FindInParents(*p) : nullptr;
    parentRectVersion_ = version;
  }
  return parentRect_;
}

float UIRect::finalAlpha() const {
  const UIRect* p = parentRect();
  // Alphas of 0.5 and 0.5 give 0.25.
  return p != nullptr ? p->finalAlpha() * alpha() : alpha();
}

std::array<engine::Vector3, 4> UIRect::GetSides(const engine::Transform* relativeTo) const {
  const auto c = worldCorners();
  std::array<engine::Vector3, 4> sides{
      engine::Vector3::Lerp(c[0], c[1], 0.5f), engine::Vector3::Lerp(c[1], c[2], 0.5f),
      engine::Vector3::Lerp(c[2], c[3], 0.5f), engine::Vector3::Lerp(c[3], c[0], 0.5f)};
  if (relativeTo != nullptr)
    for (auto& s : sides) s = relativeTo->InverseTransformPoint(s);
  return sides;
}

void UIRect::SetAnchor(engine::Transform* target) {
  leftAnchor = {engine::Ref<engine::Transform>(target), 0, 0};
  rightAnchor = {engine::Ref<engine::Transform>(target), 1, 0};
  bottomAnchor = {engine::Ref<engine::Transform>(target), 0, 0};
  topAnchor = {engine::Ref<engine::Transform>(target), 1, 0};
  // With null the four references are empty, so there is nothing to apply and the rectangle stays
  // where it is.
  if (target != nullptr) UpdateAnchors();
}

void UIRect::OnEnable() {
  if (updateAnchors == AnchorUpdate::OnEnable) UpdateAnchors();
}

void UIRect::Start() {
  if (updateAnchors == AnchorUpdate::OnStart) UpdateAnchors();
}

}  // namespace uikit
