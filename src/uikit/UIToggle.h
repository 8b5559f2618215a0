#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "uikit/ChildPath.h"
#include "uikit/EventDelegate.h"
#include "uikit/UIEventReceiver.h"
#include "uikit/UIWidget.h"

namespace uikit {

// An on/off switch flipped by clicks. Toggles sharing a non-zero group are exclusive: switching
// one on switches the others off (they notify first), and a click cannot switch the one that is
// on off unless `optionCanBeNone`. The change list runs on every change after the start, with
// `current()` set to the toggle; a change made while another toggle's list runs does not notify.
class UIToggle : public engine::Component, public UIEventReceiver {
 public:
  static constexpr std::string_view kTypeName = "UIToggle";

  int group = 0;
  bool startsActive = false;
  bool optionCanBeNone = false;
  // Shown (alpha 1) while on, hidden (alpha 0) while off.
  engine::Ref<UIWidget> activeSprite;
  std::string activeSpritePath;  // configured link (see ResolveChildPath)
  EventDelegateList onChange;

  static UIToggle* current() { return current_; }
  // The toggle of the group that is on, if any.
  static UIToggle* GetActiveToggle(engine::Engine& engine, int group);

  bool value() const { return started_ ? isActive_ : startsActive; }
  void setValue(bool on);
  void Set(bool on, bool notify = true);
  void OnClick() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void ShowState();

  bool isActive_ = false;
  bool started_ = false;
  static inline UIToggle* current_ = nullptr;
};

}  // namespace uikit
