/*
 * Gates clicks on the enabled state of both component and collider, then runs the click list.
 */
#include "uikit/UIButton.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace uikit {

bool UIButton::isEnabled() const {
  if (!isActiveAndEnabled()) return false;
  const auto* collider = gameObject().GetComponent<engine::Collider>();
  return collider == nullptr || collider->enabled();
}

void UIButton::setIsEnabled(bool enabled) {
  if (auto* collider = gameObject().GetComponent<engine::Collider>()) {
    collider->setEnabled(enabled);
  } else {
    setEnabled(enabled);
  }
}

void UIButton::OnClick() {
  // current_ is shared by all buttons, so a click raised from inside a running click list is
  // dropped.
  if (current_ != nullptr || !isEnabled()) return;
  current_ = this;
  EventDelegate::Execute(onClick);
  current_ = nullptr;
}

}  // namespace uikit
