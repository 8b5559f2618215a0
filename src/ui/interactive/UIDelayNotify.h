#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "uikit/EventDelegate.h"

namespace ui {

// Notifies `onFinished` once per BeginInvoke, `waitFrames` + 1 late updates after the previous
// notification (or after the first request).
class UIDelayNotify : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UIDelayNotify";

  int waitFrames = 0;
  uikit::EventDelegateList onFinished;
  // Notifications asked for and not yet given (a template may start with some).
  int m_invokeCount = 0;

  // Asks for one more notification.
  void BeginInvoke() { ++m_invokeCount; }
  int pending() const { return m_invokeCount; }

 protected:
  void LateUpdate() override;

 private:
  int m_waitedFrames = 0;
};

}  // namespace ui
