/*
 * Keeps the enabled toggles of an engine in one shared list, through which switching one on finds
 * the others of its group. A click passes through setValue, which applies the group's rule, to
 * Set, which changes the state, then the sprite, then runs the listeners. Until Start has run, a
 * value given is kept as the starting state.
 */
#include "uikit/UIToggle.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "uikit/UIWidget.h"

namespace uikit {
namespace {

struct ToggleList {
  std::vector<UIToggle*> toggles;
};

}  // namespace

UIToggle* UIToggle::GetActiveToggle(engine::Engine& engine, int group) {
  for (UIToggle* t : engine.Service<ToggleList>().toggles)
    if (t->group == group && t->value()) return t;
  return nullptr;
}

void UIToggle::OnEnable() {
  auto& list = engine().Service<ToggleList>().toggles;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void UIToggle::OnDisable() {
  std::erase(engine().Service<ToggleList>().toggles, this);
}

void UIToggle::Start() {
  if (started_) return;
  isActive_ = startsActive;
  started_ = true;
  ShowState();
}

void UIToggle::setValue(bool on) {
  if (!started_)
    startsActive = on;
  else if (group == 0 || on || optionCanBeNone)
    Set(on);
}

void UIToggle::OnClick() {
  if (isActiveAndEnabled()) setValue(!value());
}

void UIToggle::Set(bool on, bool notify) {
  if (!started_) {
    isActive_ = on;
    startsActive = on;
    ShowState();
    return;
  }
  if (isActive_ == on) return;
  if (group != 0 && on) {
    // A copy, because listeners run by the nested Set may enable or disable toggles and so alter
    // the list being walked.
    const auto others = engine().Service<ToggleList>().toggles;
    for (UIToggle* t : others)
      if (t != this && t->group == group) t->Set(false, notify);
  }
  isActive_ = on;
  ShowState();
  if (notify && current_ == nullptr) {
    current_ = this;
    EventDelegate::Execute(onChange);
    current_ = nullptr;
  }
}

void UIToggle::ShowState() {
  if (UIWidget* w = ResolveChildPath(*this, activeSprite, activeSpritePath))
    w->setAlpha(isActive_ ? 1.0f : 0.0f);
}

}  // namespace uikit
