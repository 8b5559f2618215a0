/*
 * Tries the widget, then the panel, then the bounds of the widgets below, and returns the
 * rectangle with the transform whose space it is in. Callers have to read min and max in that
 * space.
 */
#include "ui/ContainerRect.h"

#include <algorithm>

#include "engine/app/Screen.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIMath.h"
#include "uikit/UIPanel.h"
#include "uikit/UIRoot.h"
#include "uikit/UIWidget.h"

namespace ui {

ContainerRect ContainerRect::Of(engine::GameObject& box, const uikit::UIRoot* root,
                                const engine::Screen& screen) {
  using engine::Vector2;
  using engine::Vector3;
  ContainerRect out;
  out.space = box.transform().parent();
  if (auto* w = box.GetComponent<uikit::UIWidget>()) {
    const auto corners = w->worldCorners();
    // Two opposite corners are enough; a turned or mirrored parent can swap their order, hence the
    // min and max below.
    const Vector3 a = out.space ? out.space->InverseTransformPoint(corners[0]) : corners[0];
    const Vector3 c = out.space ? out.space->InverseTransformPoint(corners[2]) : corners[2];
    out.min = {std::min(a.x, c.x), std::min(a.y, c.y)};
    out.max = {std::max(a.x, c.x), std::max(a.y, c.y)};
  } else if (auto* panel = box.GetComponent<uikit::UIPanel>()) {
    out.space = &box.transform();
    Vector2 half;
    Vector2 centre;
    if (panel->hasClipping()) {
      const engine::Vector4 r = panel->finalClipRegion();
      centre = {r.x, r.y};
      // The region holds its centre in x and y and its full size in z and w.
      half = {r.z * 0.5f, r.w * 0.5f};
    } else {
      // With a root height of 720 on a 1920 by 1080 screen, k is 1/3 and half becomes 640 by 360,
      // around the origin.
      const float k = (root != nullptr && screen.height() > 0)
                          ? root->activeHeight() / static_cast<float>(screen.height()) * 0.5f
                          : 0.5f;
      half = {screen.width() * k, screen.height() * k};
    }
    out.min = centre - half;
    out.max = centre + half;
  } else {
    // Without a parent the object's own space serves for both the measuring and the result, so
    // space stays null only for a parentless widget.
    const engine::Transform& relativeTo = out.space ? *out.space : box.transform();
    if (out.space == nullptr) out.space = &box.transform();
    const engine::Bounds b =
        uikit::UIMath::CalculateRelativeWidgetBounds(relativeTo, box.transform(), false);
    out.min = {b.min().x, b.min().y};
    out.max = {b.max().x, b.max().y};
  }
  return out;
}

}  // namespace ui
