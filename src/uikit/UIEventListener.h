#pragma once

#include <any>
#include <functional>
#include <string_view>

#include "engine/scene/Component.h"
#include "uikit/UIEventReceiver.h"

namespace uikit {

// Forwards the UI event system's notifications of its object to callbacks, each given the object;
// `parameter` carries whatever the one who set the callbacks wants back.
class UIEventListener : public engine::Component, public UIEventReceiver {
 public:
  static constexpr std::string_view kTypeName = "UIEventListener";

  using VoidDelegate = std::function<void(engine::GameObject&)>;
  using BoolDelegate = std::function<void(engine::GameObject&, bool)>;
  using VectorDelegate = std::function<void(engine::GameObject&, engine::Vector2)>;

  std::any parameter;
  BoolDelegate onPress;
  VoidDelegate onClick;
  VoidDelegate onDoubleClick;
  VoidDelegate onLongPress;
  BoolDelegate onHover;
  BoolDelegate onSelect;
  VoidDelegate onDragStart;
  VectorDelegate onDrag;
  VoidDelegate onDragEnd;

  // The object's listener, added when it has none.
  static UIEventListener& Get(engine::GameObject& object);

  void OnPress(bool pressed) override;
  void OnClick() override;
  void OnDoubleClick() override;
  void OnLongPress() override;
  void OnHover(bool over) override;
  void OnSelect(bool selected) override;
  void OnDragStart() override;
  void OnDrag(engine::Vector2 delta) override;
  void OnDragEnd() override;
};

}  // namespace uikit
