/*
 * Stretches a widget over the UI view.
 */
#include "ui/AdjustSpriteSize.h"

#include "engine/scene/GameObject.h"
#include "uikit/UIRoot.h"
#include "uikit/UIWidget.h"

namespace ui {

void AdjustSpriteSize::Adjust() {
  auto* widget = gameObject().GetComponent<uikit::UIWidget>();
  const uikit::UIRoot* root = uikit::UIRoot::FindRoot(gameObject());
  // The root is tested before ActiveWidth's result is dereferenced, which has no check of its own.
  if (widget == nullptr || root == nullptr) return;
  widget->width = *ActiveWidth(gameObject());
  widget->height = root->activeHeight();
}

}  // namespace ui
