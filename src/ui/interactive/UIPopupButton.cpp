/*
 * Runs a drop-down list from click to choice. Open builds a child object with one copy of the
 * template per text, hooks a press handler to each and slides them out; OnItemPress reads the
 * index back from the pressed copy, stores it, runs the callbacks and closes. mChild decides
 * whether the list counts as open. While the callbacks run, current() names the button, so a
 * shared handler can ask it for its value.
 */
#include "ui/interactive/UIPopupButton.h"

#include <any>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectCopy.h"
#include "uikit/TweenPosition.h"
#include "uikit/UICamera.h"
#include "uikit/UIEventListener.h"
#include "uikit/UILabel.h"
#include "uikit/UIPanel.h"
#include "uikit/UIWidget.h"

namespace ui {
namespace {

void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void UIPopupButton::Start() {
  ShowObject(templateObject, false);
  ShowObject(HideSprite, true);
  ShowObject(PopupSprite, false);
}

void UIPopupButton::setValue(int index) {
  mSelect = index;
  // Runs the callbacks even when the index was already selected.
  TriggerCallbacks();
}

void UIPopupButton::TriggerCallbacks() {
  if (current() == this) return;  // a handler setting the value again
  // Put back afterwards because a handler may set another button's value, whose callbacks then run
  // nested inside these.
  const engine::Ref<UIPopupButton> previous = current_;
  current_ = this;
  if (uikit::EventDelegate::IsValid(onChange)) uikit::EventDelegate::Execute(onChange);
  current_ = previous;
}

void UIPopupButton::OnClick() {
  if (!enabled() || !gameObject().activeInHierarchy() || isOpen() || !templateObject ||
      items.empty()) {
    // This also happens with no list open, and then just sets the two sprites to their closed
    // state.
    Close();
    return;
  }
  Open();
}

void UIPopupButton::OnSelect(bool selected) {
  if (!selected) Close();
}

void UIPopupButton::Open() {
  mObjList.clear();
  // Looked up once and kept; a button for which no panel is found doesn't open.
  if (!mPanel) mPanel = engine::Ref<uikit::UIPanel>(uikit::UIPanel::Find(gameObject()));
  if (!mPanel) return;
  engine::GameObject& item = *templateObject.get();
  auto list = engine::GameObject::Create(engine(), "Drop-down List", &gameObject());
  list->setLayer(gameObject().layer());
  mChild = engine::Ref<engine::GameObject>(list.get());

  for (std::size_t i = 0; i < items.size(); ++i) {
    auto copy = engine::ObjectCopy::Copy(item, list.get(), false);
    copy->SetActive(true);
    if (auto* label = copy->GetComponentInChildren<uikit::UILabel>(true)) label->text = items[i];
    auto& listener = uikit::UIEventListener::Get(*copy);
    listener.parameter = Param{items[i], static_cast<int>(i)};
    engine::Ref<UIPopupButton> self(this);
    listener.onPress = [self](engine::GameObject& pressed, bool down) {
      if (UIPopupButton* button = self.get()) button->OnItemPress(pressed, down);
    };
    mObjList.emplace_back(copy.get());
  }

  bool up = position == Position::Above;
  if (position == Position::Auto) {
    if (engine::Camera* cam = uikit::UICamera::FindCameraForLayer(engine(), gameObject().layer()))
      up = cam->WorldToViewportPoint(transform().position()).y < 0.5f;
  }
  const auto* widget = item.GetComponent<uikit::UIWidget>();
  const float h = widget != nullptr ? static_cast<float>(widget->height) : 0.0f;
  for (std::size_t i = 0; i < mObjList.size(); ++i) {
    engine::GameObject& shown = *mObjList[i].get();
    engine::Vector3 to = shown.transform().localPosition();
    // Item i stops i + 1 steps from the button: with a height of 30 and a padding of 2, a downward
    // list ends at -32, -64 and -96.
    to.y = (up ? 1.0f : -1.0f) * static_cast<float>(i + 1) * (yPadding + h);
    uikit::TweenPosition::Begin(shown, animSpeed, to).method = uikit::UITweener::Method::EaseOut;
  }
  ShowObject(HideSprite, false);
  ShowObject(PopupSprite, true);
}

void UIPopupButton::OnItemPress(engine::GameObject& item, bool pressed) {
  if (!pressed) return;
  const auto* listener = item.GetComponent<uikit::UIEventListener>();
  // The pointer form of any_cast gives null instead of throwing when the listener carries
  // something else.
  const auto* param = listener != nullptr ? std::any_cast<Param>(&listener->parameter) : nullptr;
  if (param == nullptr) return;
  engine::Log::Info(std::to_string(param->index) + ":" + param->s);
  // Stored before the callbacks so that they read the new value; closing comes last, as it
  // destroys the list holding the pressed item.
  mSelect = param->index;
  TriggerCallbacks();
  Close();
}

void UIPopupButton::Close() {
  ShowObject(HideSprite, true);
  ShowObject(PopupSprite, false);
  if (engine::GameObject* list = mChild.get()) list->Destroy();
  // Makes isOpen() false at once, whenever the destruction itself takes effect.
  mChild.reset();
  mObjList.clear();
}

}  // namespace ui
