/*
 * Looks the widget up when enabled and applies alpha at once, before the first LateUpdate.
 */
#include "ui/WidgetAlphaAnim.h"

#include "engine/scene/GameObject.h"

namespace ui {

void WidgetAlphaAnim::OnEnable() {
  mWidget = gameObject().GetComponent<uikit::UIWidget>();
  LateUpdate();
}

void WidgetAlphaAnim::LateUpdate() {
  if (auto* w = mWidget.get()) w->setAlpha(alpha);
}

}  // namespace ui
