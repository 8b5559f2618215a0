/*
 * Sets the object's scale to the container's size divided by the widget's, then moves it to the
 * rectangle's centre: a 200 by 50 container and a 100 by 100 widget give a scale of (2, 0.5).
 */
#include "ui/UIScaledSnap.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "ui/ContainerRect.h"
#include "uikit/UIWidget.h"

namespace ui {

void UIScaledSnap::Snap(engine::GameObject& box) {
  auto* widget = gameObject().GetComponent<uikit::UIWidget>();
  // Both sizes are divisors below, so they must be positive.
  if (widget == nullptr || widget->width <= 0 || widget->height <= 0) return;
  const ContainerRect r = ContainerRect::Of(box, mRoot.get(), engine().screen());
  const engine::Vector3 scale{(r.max.x - r.min.x) / widget->width,
                              (r.max.y - r.min.y) / widget->height, 1};
  const engine::Vector3 ds = scale - transform().localScale();
  if (engine::Vector3::Dot(ds, ds) >= 1e-10f) transform().setLocalScale(scale);
  const engine::Vector3 centre{std::nearbyint((r.min.x + r.max.x) * 0.5f),
                               std::nearbyint((r.min.y + r.max.y) * 0.5f), 0};
  engine::Vector3 world = r.space ? r.space->TransformPoint(centre) : centre;
  const engine::Vector3 current = transform().position();
  // The object keeps its own world depth, whatever the container's is.
  world.z = current.z;
  const engine::Vector3 moved = world - current;
  if (engine::Vector3::Dot(moved, moved) >= 1e-10f) transform().setPosition(world);
}

}  // namespace ui
