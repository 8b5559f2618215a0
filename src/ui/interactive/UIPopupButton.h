#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "uikit/EventDelegate.h"
#include "uikit/UIEventReceiver.h"

namespace uikit {
class UIPanel;
}

namespace ui {

// A drop-down button: a click opens a list of copies of `template`, one per text of `items`,
// sliding out above or below the button; pressing an item selects it (`value`, `onChange`) and
// closes the list, as does another click or the button losing the selection.
class UIPopupButton : public engine::Component, public uikit::UIEventReceiver {
 public:
  static constexpr std::string_view kTypeName = "UIPopupButton";

  enum class Position { Auto, Above, Below };
  // What an item's event listener carries.
  struct Param {
    std::string s;
    int index = 0;
  };
  static constexpr float animSpeed = 0.1f;

  // The button whose change callbacks run (scripts may set it too).
  static UIPopupButton* current() { return current_.get(); }
  static void setCurrent(UIPopupButton* button) { current_ = button; }

  engine::Ref<engine::GameObject> HideSprite;   // shown while closed
  engine::Ref<engine::GameObject> PopupSprite;  // shown while open
  Position position = Position::Auto;
  std::vector<std::string> items;
  float yPadding = 0;
  engine::Ref<engine::GameObject> templateObject;  // `template`: the item shown for each text
  uikit::EventDelegateList onChange;

  int value() const { return mSelect; }
  void setValue(int index);
  bool isOpen() const { return mChild.get() != nullptr; }
  void Close();
  // The open list's item objects.
  const std::vector<engine::Ref<engine::GameObject>>& itemObjects() const { return mObjList; }

  void OnClick() override;
  void OnSelect(bool selected) override;

 protected:
  void Start() override;

 private:
  void Open();
  void OnItemPress(engine::GameObject& item, bool pressed);
  void TriggerCallbacks();

  static inline engine::Ref<UIPopupButton> current_;
  int mSelect = -1;
  engine::Ref<uikit::UIPanel> mPanel;
  engine::Ref<engine::GameObject> mChild;
  std::vector<engine::Ref<engine::GameObject>> mObjList;
};

}  // namespace ui
