/*
 * Stretches a widget from its object to the right edge of the screen. Start looks for the progress
 * bar once; Align then runs on each update, but writes the width and refreshes the bar only when
 * the whole-number width differs from the last one written.
 */
#include "ui/PimRightAlign.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "uikit/UICamera.h"

namespace ui {

void PimRightAlign::Start() {
  // The search begins at the object itself and ends at the nearest bar going up; a bar that is
  // already set is kept.
  for (engine::GameObject* go = &gameObject(); go != nullptr && !processBar;
       go = go->parent())
    processBar = go->GetComponent<uikit::UIProgressBar>();
}

void PimRightAlign::Align() {
  uikit::UIWidget* widget = host.get();
  if (widget == nullptr) return;
  if (!uiCamera) uiCamera = uikit::UICamera::FindCameraForLayer(engine(), gameObject().layer());
  const engine::Camera* camera = uiCamera.get();
  if (camera == nullptr) return;
  const float right = static_cast<float>(engine().screen().width());
  // In the object's own space the object is the origin, so edge.x is already the width wanted.
  const engine::Vector3 edge =
      transform().InverseTransformPoint(camera->ScreenToWorldPoint({right, 0, 0}));
  // An object beyond the edge leaves an empty widget rather than one of negative width.
  const int width = std::max(static_cast<int>(edge.x), 0);
  if (width == oldWidth) return;
  oldWidth = width;
  widget->width = width;
  if (auto* bar = processBar.get()) bar->ForceUpdate();
}

}  // namespace ui
