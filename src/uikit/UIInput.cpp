#include "uikit/UIInput.h"

#include "engine/core/Engine.h"
#include "uikit/UILabel.h"

namespace uikit {

void UIInput::Set(std::string text, bool notify) {
  if (text == value_) return;
  value_ = std::move(text);
  UpdateLabel();
  if (notify) {
    UIInput* before = current_;
    current_ = this;
    EventDelegate::Execute(onChange);
    current_ = before;
  }
}

void UIInput::Submit() {
  if (!isActiveAndEnabled()) return;
  UIInput* before = current_;
  current_ = this;
  EventDelegate::Execute(onSubmit);
  current_ = before;
}

void UIInput::UpdateLabel() {
  if (UILabel* l = resolvedLabel()) l->text = value_.empty() ? defaultText : value_;
}

void UIInput::OnSelect(bool selected) {
  selected_ = selected;
}

void UIInput::Update() {
  if (selected_ && (engine().input().GetKeyDown(engine::KeyCode::Return) ||
                    engine().input().GetKeyDown(engine::KeyCode::KeypadEnter)))
    Submit();
}

}  // namespace uikit
