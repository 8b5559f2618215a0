/*
 * Works off requests one at a time, updating both counters before the callbacks so that these may
 * request again.
 */
#include "ui/interactive/UIDelayNotify.h"

namespace ui {

void UIDelayNotify::LateUpdate() {
  if (m_invokeCount <= 0) return;
  if (m_waitedFrames < waitFrames) {
    ++m_waitedFrames;
    return;
  }
  --m_invokeCount;
  m_waitedFrames = 0;
  uikit::EventDelegate::Execute(onFinished);
}

}  // namespace ui
