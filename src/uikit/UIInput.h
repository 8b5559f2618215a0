#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "uikit/ChildPath.h"
#include "uikit/EventDelegate.h"
#include "uikit/UIEventReceiver.h"
#include "uikit/UILabel.h"

namespace uikit {

// A text field: its label shows the value, or the placeholder `defaultText` while the value is
// empty. Selecting it (a press on it) makes it take typed text, Backspace (the last character
// goes) and the Return key, which submits it. The
// change list runs whenever the value changes, the submit list on submission, each with
// `current()` set to the input.
class UIInput : public engine::Component, public UIEventReceiver {
 public:
  static constexpr std::string_view kTypeName = "UIInput";

  engine::Ref<UILabel> label;
  std::string labelPath;  // configured link to the label (see ResolveChildPath)
  std::string defaultText;
  EventDelegateList onSubmit;
  EventDelegateList onChange;

  static UIInput* current() { return current_; }

  const std::string& value() const { return value_; }
  void setValue(std::string text) { Set(std::move(text), true); }
  void Set(std::string text, bool notify);
  bool isSelected() const { return selected_; }
  void Submit();
  // Shows the value or the placeholder on the label again.
  void UpdateLabel();
  UILabel* resolvedLabel() { return ResolveChildPath(*this, label, labelPath); }

  void OnSelect(bool selected) override;

 protected:
  void Start() override { UpdateLabel(); }
  void Update() override;

 private:
  std::string value_;
  bool selected_ = false;
  static inline UIInput* current_ = nullptr;
};

}  // namespace uikit
