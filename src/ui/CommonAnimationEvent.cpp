/*
 * Subscribes to the message at Awake and forwards its text; with no callback registered the event
 * is dropped.
 */
#include "ui/CommonAnimationEvent.h"

namespace ui {

void CommonAnimationEvent::Awake() {
  RegisterMessage("OnDayChange", [this](const engine::MessageArgs& args) {
    const std::string* text = engine::MessageArg<std::string>(args, 0);
    // When MessageArg gives null, an empty text is sent.
    OnDayChange(text != nullptr ? *text : std::string());
  });
}

void CommonAnimationEvent::OnDayChange(const std::string& value) {
  if (!luaCallback) return;
  const Callback call = luaCallback;  // the callback may register another
  call("OnDayChange", value);
}

}  // namespace ui
