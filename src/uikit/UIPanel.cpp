#include "uikit/UIPanel.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIMath.h"
#include "uikit/UIRoot.h"
#include "uikit/UIWidget.h"

namespace uikit {

UIPanel* UIPanel::Find(engine::GameObject& object) {
  for (engine::GameObject* go = &object; go != nullptr; go = go->parent())
    if (auto* p = go->GetComponent<UIPanel>()) return p;
  return nullptr;
}

engine::Vector2 UIPanel::GetViewSize() const {
  if (clipping != Clipping::None) return {baseClipRegion.z, baseClipRegion.w};
  const engine::Screen& screen = engine().screen();
  const float h = UIRoot::ActiveHeightFor(gameObject());
  return {h * static_cast<float>(screen.width()) / static_cast<float>(screen.height()), h};
}

engine::Vector4 UIPanel::finalClipRegion() const {
  const engine::Vector2 size = GetViewSize();
  if (clipping != Clipping::None)
    return {baseClipRegion.x + clipOffset.x, baseClipRegion.y + clipOffset.y, size.x, size.y};
  return {0, 0, size.x, size.y};
}

std::array<engine::Vector3, 4> UIPanel::worldCorners() const {
  const engine::Vector4 r = finalClipRegion();
  const float x0 = r.x - r.z * 0.5f;
  const float y0 = r.y - r.w * 0.5f;
  const float x1 = x0 + r.z;
  const float y1 = y0 + r.w;
  const engine::Transform& t = transform();
  return {t.TransformPoint({x0, y0, 0}), t.TransformPoint({x0, y1, 0}),
          t.TransformPoint({x1, y1, 0}), t.TransformPoint({x1, y0, 0})};
}

bool UIPanel::IsVisible(const engine::Vector3& worldPoint) const {
  if (panelAlpha < 0.001f) return false;
  if (clipping != Clipping::SoftClip) return true;
  const engine::Vector4 r = finalClipRegion();
  const engine::Vector3 p = transform().InverseTransformPoint(worldPoint);
  return p.x >= r.x - r.z * 0.5f && p.x <= r.x + r.z * 0.5f && p.y >= r.y - r.w * 0.5f &&
         p.y <= r.y + r.w * 0.5f;
}

bool UIPanel::IsVisible(const UIWidget& widget) const {
  if (panelAlpha < 0.001f) return false;
  if (clipping != Clipping::SoftClip) return true;
  const engine::Vector4 r = finalClipRegion();
  engine::Vector2 lo{1e30f, 1e30f};
  engine::Vector2 hi{-1e30f, -1e30f};
  for (const auto& c : widget.worldCorners()) {
    const engine::Vector3 p = transform().InverseTransformPoint(c);
    lo = engine::Vector2::Min(lo, {p.x, p.y});
    hi = engine::Vector2::Max(hi, {p.x, p.y});
  }
  return hi.x >= r.x - r.z * 0.5f && lo.x <= r.x + r.z * 0.5f && hi.y >= r.y - r.w * 0.5f &&
         lo.y <= r.y + r.w * 0.5f;
}

engine::Vector2 UIPanel::CalculateConstrainOffset(engine::Vector2 min, engine::Vector2 max) const {
  const engine::Vector4 r = finalClipRegion();
  engine::Vector2 areaMin{r.x - r.z * 0.5f, r.y - r.w * 0.5f};
  engine::Vector2 areaMax{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
  if (clipping == Clipping::SoftClip) {
    areaMin += clipSoftness;
    areaMax -= clipSoftness;
  }
  return UIMath::ConstrainRect(min, max, areaMin, areaMax);
}

bool UIPanel::ConstrainTargetToBounds(engine::Transform& target) {
  const engine::Bounds b = UIMath::CalculateRelativeWidgetBounds(transform(), target, false);
  const engine::Vector2 offset =
      CalculateConstrainOffset({b.min().x, b.min().y}, {b.max().x, b.max().y});
  if (offset.SqrMagnitude() <= 0.0f) return false;
  // The offset is in the panel's space; the target moves in its parent's.
  const engine::Vector3 world =
      transform().TransformPoint({offset.x, offset.y, 0}) - transform().TransformPoint({});
  const engine::Transform* parent = target.parent();
  const engine::Vector3 local =
      parent != nullptr ? parent->InverseTransformPoint(parent->position() + world) : world;
  target.setLocalPosition(target.localPosition() + local);
  return true;
}

}  // namespace uikit
