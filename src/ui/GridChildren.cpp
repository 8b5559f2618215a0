/*
 * Skips children that are switched off or have no widget, so a grid using the result leaves no gap
 * for them.
 */
#include "ui/GridChildren.h"

#include "engine/scene/GameObject.h"

namespace ui {

std::vector<uikit::UIWidget*> GridChildren(engine::Transform& parent) {
  std::vector<uikit::UIWidget*> out;
  for (int i = 0; i < parent.childCount(); ++i) {
    engine::GameObject& child = parent.GetChild(i)->gameObject();
    if (!child.activeSelf()) continue;
    if (auto* w = child.GetComponent<uikit::UIWidget>()) out.push_back(w);
  }
  return out;
}

}  // namespace ui
