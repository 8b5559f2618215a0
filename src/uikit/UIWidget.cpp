/*
 * Places, sizes and measures UI rectangles, and asks their panel about visibility and order. Local
 * corners, derived from size and pivot, are the base of the world corners, bounds, collider and
 * anchoring. OnAnchor turns the anchor targets into four edges in the parent's space and hands
 * them to SetRect, which derives the position from the pivot and passes the size to SetDimensions.
 * Panel lookups share a cache tied to the engine's hierarchy version.
 */
#include "uikit/UIWidget.h"

#include <climits>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIPanel.h"

namespace uikit {
namespace {

// Left unclamped so that an anchor can lie outside its target: from 10 to 20, t = 1.5 gives 25.
float UnclampedLerp(float a, float b, float t) {
  return a * (1.0f - t) + b * t;
}

// The edge coordinate an anchor asks for (x for left and right, y for bottom and top), or
// `current` when the anchor has no target.
float AnchorEdge(const UIRect::AnchorPoint& a, const engine::Transform* parent, bool horizontal,
                 float current) {
  engine::Transform* t = a.target.get();
  if (t == nullptr) return current;
  if (auto* rect = t->gameObject().GetComponent<UIRect>()) {
    const auto sides = rect->GetSides(parent);
    return horizontal ? UnclampedLerp(sides[0].x, sides[2].x, a.relative) + a.absolute
                      : UnclampedLerp(sides[3].y, sides[1].y, a.relative) + a.absolute;
  }
  // A target without a rectangle is a single point, so `relative` plays no part.
  const engine::Vector3 p =
      parent != nullptr ? parent->InverseTransformPoint(t->position()) : t->position();
  return (horizontal ? p.x : p.y) + a.absolute;
}

}  // namespace

engine::Vector2 UIWidget::localSize() const {
  return {static_cast<float>(width), static_cast<float>(height)};
}

std::array<engine::Vector3, 4> UIWidget::worldCorners() const {
  auto c = localCorners();
  for (auto& p : c) p = transform().TransformPoint(p);
  return c;
}

UIPanel* UIWidget::panel() const {
  const std::uint64_t version = engine().hierarchyVersion();
  if (panelVersion_ != version) {
    panel_ = UIPanel::Find(gameObject());
    panelVersion_ = version;
  }
  return panel_;
}

UIPanel* UIWidget::CreatePanel() {
  if (UIPanel* p = panel()) return p;
  engine::GameObject* top = &gameObject();
  while (top->parent() != nullptr) top = top->parent();
  return &top->AddComponent<UIPanel>();
}

bool UIWidget::isVisible() const {
  if (!isActiveAndEnabled() || finalAlpha() <= 0.001f) return false;
  const UIPanel* p = panel();
  return p == nullptr || p->IsVisible(*this);
}

int UIWidget::raycastDepth() const {
  const UIPanel* p = panel();
  return p != nullptr ? depth + p->depth * 1000 : depth;
}

// A widget on the object itself answers even while disabled; otherwise an inactive object cuts its
// whole branch off from the search.
int UIWidget::CalculateRaycastDepth(engine::GameObject& object) {
  if (auto* w = object.GetComponent<UIWidget>()) return w->raycastDepth();
  int least = INT_MAX;
  const std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& go) {
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components())
      if (auto* w = dynamic_cast<UIWidget*>(c.get()); w != nullptr && w->enabled())
        least = std::min(least, w->raycastDepth());
    for (const auto& child : go.children()) walk(*child);
  };
  walk(object);
  return least == INT_MAX ? 0 : least;
}

void UIWidget::SetDimensions(int w, int h) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  if (autoResizeBoxCollider) ResizeCollider();
}

void UIWidget::SetRect(float x, float y, float w, float h) {
  const engine::Vector2 po = pivotOffset();
  engine::Vector3 pos = transform().localPosition();
  // The position is the pivot's: x = 10 and w = 100 with a centred pivot give 60. With w = 101 the
  // 60.5 also becomes 60, which keeps the position on whole units.
  pos.x = std::nearbyint(x + w * po.x);  // halves to even
  pos.y = std::nearbyint(y + h * po.y);
  transform().setLocalPosition(pos);
  SetDimensions(static_cast<int>(std::floor(w + 0.5f)), static_cast<int>(std::floor(h + 0.5f)));
}

void UIWidget::ResizeCollider() {
  auto* box = gameObject().GetComponent<engine::BoxCollider>();
  if (box == nullptr) {
    if (!autoResizeBoxCollider) return;
    box = &gameObject().AddComponent<engine::BoxCollider>();
  }
  const auto c = localCorners();
  box->setCenter((c[0] + c[2]) * 0.5f);
  box->setSize({static_cast<float>(width), static_cast<float>(height), 0});
}

engine::Bounds UIWidget::CalculateBounds(const engine::Transform& relativeTo) const {
  const auto c = worldCorners();
  // Starts as a point at the first corner, since a box begun at the origin would take the origin
  // in.
  engine::Bounds b(relativeTo.InverseTransformPoint(c[0]), {});
  for (int i = 1; i < 4; ++i) b.Encapsulate(relativeTo.InverseTransformPoint(c[i]));
  return b;
}

void UIWidget::Update() {
  UIRect::Update();
  // Repeated here because width, height and pivot are public and may change without SetDimensions.
  if (autoResizeBoxCollider) ResizeCollider();
}

void UIWidget::OnAnchor() {
  const engine::Transform* parent = transform().parent();
  const auto c = localCorners();
  const engine::Vector3 pos = transform().localPosition();
  // An edge without a target keeps its place: with edges at 10 and 110, a left anchor asking for
  // 30 gives width 80, and a centred pivot moves to 70.
  const float lt = AnchorEdge(leftAnchor, parent, true, pos.x + c[0].x);
  const float rt = AnchorEdge(rightAnchor, parent, true, pos.x + c[2].x);
  const float bt = AnchorEdge(bottomAnchor, parent, false, pos.y + c[0].y);
  const float tt = AnchorEdge(topAnchor, parent, false, pos.y + c[2].y);
  SetRect(lt, bt, rt - lt, tt - bt);
}

}  // namespace uikit
