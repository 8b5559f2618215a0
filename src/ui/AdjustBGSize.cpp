/*
 * Fits a background widget to the UI view and camera, changing nothing unless widget, root and an
 * orthographic camera are all present.
 */
#include "ui/AdjustBGSize.h"

#include "engine/scene/GameObject.h"
#include "uikit/UIRoot.h"
#include "uikit/UIWidget.h"

namespace ui {

void AdjustBGSize::Adjust() {
  auto* widget = gameObject().GetComponent<uikit::UIWidget>();
  const uikit::UIRoot* root = uikit::UIRoot::FindRoot(gameObject());
  const engine::Camera* camera = m_camera.get();
  if (widget == nullptr || root == nullptr || camera == nullptr || !camera->orthographic) return;
  widget->width = *ActiveWidth(gameObject());
  widget->height = root->activeHeight();
  // A root scale of 0.5 and an orthographic size of 4 give 2.
  transform().setLocalScale(root->transform().localScale() * camera->orthographicSize);
}

}  // namespace ui
