/*
 * Shifts one anchor of the widget at Awake, and only where iPhoneX is set.
 */
#include "ui/CommonBangsAdjust.h"

#include "engine/scene/GameObject.h"
#include "host/VelGlobal.h"
#include "uikit/UIWidget.h"

namespace ui {

void CommonBangsAdjust::Awake() {
  using host::VelGlobal;
  if (!VelGlobal::iPhoneX) return;
  auto* widget = gameObject().GetComponent<uikit::UIWidget>();
  if (widget == nullptr) return;
  const int notch = VelGlobal::BangsHigh;
  // The notch is added to the layout's own offset (Right with 80 turns 10 into -70), so a second
  // run would shift again.
  switch (location) {
    case AdjustLocation::Left: widget->leftAnchor.absolute += notch; break;
    case AdjustLocation::Right: widget->leftAnchor.absolute -= notch; break;
    case AdjustLocation::Top: widget->topAnchor.absolute -= notch; break;
    case AdjustLocation::Bottom: widget->topAnchor.absolute += notch; break;
  }
}

}  // namespace ui
