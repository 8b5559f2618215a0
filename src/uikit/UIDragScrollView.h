#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "uikit/UIEventReceiver.h"

namespace uikit {

class UIScrollView;

// Lets presses and drags on its object (a collider under a scroll view) scroll that view.
class UIDragScrollView : public engine::Component, public UIEventReceiver {
 public:
  static constexpr std::string_view kTypeName = "UIDragScrollView";

  // The scroll view above the object when not set.
  engine::Ref<UIScrollView> scrollView;

  void OnPress(bool pressed) override;
  void OnDrag(engine::Vector2 delta) override;

 private:
  UIScrollView* Find();
};

}  // namespace uikit
