/*
 * Holds a text field's value, shows it on the label and, while selected, edits it from the frame's
 * keyboard input. Set ignores equal text and refreshes the label before onChange runs.
 */
#include "uikit/UIInput.h"

#include "engine/core/Engine.h"
#include "engine/core/Utf8.h"
#include "uikit/UILabel.h"

namespace uikit {

void UIInput::Set(std::string text, bool notify) {
  if (text == value_) return;
  value_ = std::move(text);
  UpdateLabel();
  if (notify) {
    // Restoring the previous input, not null, keeps current() right when a callback changes
    // another input.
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
  if (!selected_) return;
  const engine::Input& input = engine().input();
  // The frame's typing is one change: Backspace takes the last character, then the typed text
  // is added.
  const bool erase = input.GetKeyDown(engine::KeyCode::Backspace) && !value_.empty();
  if (erase || !input.inputString().empty()) {
    std::string text = value_;
    // Cuts where the last UTF-8 character starts, so a multi-byte one goes whole.
    if (erase) text.resize(engine::Utf8::LastCharacterStart(text));
    text += input.inputString();
    setValue(std::move(text));
  }
  // Checked after the edit, so text typed in the same frame is submitted too.
  if (input.GetKeyDown(engine::KeyCode::Return) || input.GetKeyDown(engine::KeyCode::KeypadEnter))
    Submit();
}

}  // namespace uikit
