/*
 * Sets the anchor once, at start; without a widget or a parent it does nothing.
 */
#include "ui/FitScreen.h"

#include "engine/scene/GameObject.h"
#include "uikit/UIWidget.h"

namespace ui {

void FitScreen::Start() {
  auto* widget = gameObject().GetComponent<uikit::UIWidget>();
  engine::Transform* parent = transform().parent();
  if (widget != nullptr && parent != nullptr) widget->SetAnchor(parent);
}

}  // namespace ui
