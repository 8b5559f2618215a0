/*
 * Rewrites x and z of the panel's clip region in place.
 */
#include "ui/AdjustPanelOffset.h"

#include "engine/scene/GameObject.h"
#include "uikit/UIPanel.h"

namespace ui {

void AdjustPanelOffset::Adjust() {
  auto* panel = gameObject().GetComponent<uikit::UIPanel>();
  if (panel == nullptr) return;
  engine::Vector4& r = panel->baseClipRegion;
  // Offset 100 and active width 1920 make z 1720.
  r = {offset, r.y, static_cast<float>(ActiveWidthOr1920(gameObject())) - 2 * offset, r.w};
}

}  // namespace ui
