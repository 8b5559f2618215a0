#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "uikit/EventDelegate.h"
#include "uikit/UIEventReceiver.h"

namespace uikit {

// Runs its click list when clicked while enabled (the component enabled and the object's
// collider, if any, enabled).
class UIButton : public engine::Component, public UIEventReceiver {
 public:
  static constexpr std::string_view kTypeName = "UIButton";

  EventDelegateList onClick;
  // The button whose click list is running.
  static UIButton* current() { return current_; }

  bool isEnabled() const;
  // Enables or disables the object's collider (the button itself when it has none).
  void setIsEnabled(bool enabled);
  void OnClick() override;

 private:
  static inline UIButton* current_ = nullptr;
};

}  // namespace uikit
