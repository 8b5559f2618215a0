/*
 * Keeps a layout disabled between arrangements, and calls Init before the first Reposition made by
 * Start.
 */
#include "ui/UILayout.h"

namespace ui {

void UILayout::setRepositionNow(bool now) {
  if (!now) return;
  mReposition = true;
  setEnabled(true);
}

void UILayout::Start() {
  Init();
  Reposition();
  setEnabled(false);
}

void UILayout::LateUpdate() {
  if (mReposition) Reposition();
  setEnabled(false);
}

}  // namespace ui
