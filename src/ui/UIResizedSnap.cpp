/*
 * Takes two opposite corners of the container's rectangle through world space into the parent's
 * space, and gives the span between them to the widget as its rectangle.
 */
#include "ui/UIResizedSnap.h"

#include "engine/core/Engine.h"
#include "ui/ContainerRect.h"
#include "uikit/UIWidget.h"

namespace ui {

void UIResizedSnap::Snap(engine::GameObject& box) {
  auto* widget = gameObject().GetComponent<uikit::UIWidget>();
  if (widget == nullptr) return;
  const ContainerRect r = ContainerRect::Of(box, mRoot.get(), engine().screen());
  // A rectangle without extent on both axes leaves the widget as it is; one that is flat on a
  // single axis is still applied.
  if (r.max.x == r.min.x && r.max.y == r.min.y) return;
  const engine::Transform* parent = transform().parent();
  const auto toParent = [&](engine::Vector2 p) {
    const engine::Vector3 world = r.space ? r.space->TransformPoint({p.x, p.y, 0})
                                          : engine::Vector3{p.x, p.y, 0};
    return parent ? parent->InverseTransformPoint(world) : world;
  };
  const engine::Vector3 lo = toParent(r.min);
  const engine::Vector3 hi = toParent(r.max);
  widget->SetRect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

}  // namespace ui
