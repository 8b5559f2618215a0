#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "script/routing/UIMsgSink.h"

namespace uikit {
class UIInput;
class UIProgressBar;
class UIToggle;
class UITweener;
}  // namespace uikit

namespace script {

// The root of a screen: turns touches on the colliders below it and value changes of the
// inputs, bars, toggles and tweens below it into messages for its script handler table (the
// sink). Without a sink every message is dropped.
class GUIMsgHandler : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "GUIMsgHandler";

  float DeltaTime = 0;     // real seconds since the previous frame
  float lastRealTime = 0;  // real time at the previous frame

  // Binds a handler table; the sink bound before is let go (at once, or when a message it is
  // delivering returns).
  void SetSink(std::shared_ptr<UIMsgSink> sink);
  UIMsgSink* sink() const { return sink_.get(); }

  // Wires the subtree, inactive objects included: every collider's object gets a
  // GestureListener pointing here; a text input without submit entries gets the submit handling,
  // one without change entries the text-change handling; a progress bar or slider without change
  // entries the progress handling; a toggle that does not yet carry this handler's toggle
  // handling gets it; a tween without finish entries the tween-finish handling.
  void Touch();

  // Delivers one message to the sink (nothing without one).
  void Raise(std::string_view key, engine::GameObject& sender, std::vector<UIMsgArg> extras = {});

  // The notifications Touch wires, and the messages other components send.
  void OnSubmit(uikit::UIInput& input);
  void OnTextChange(uikit::UIInput& input);
  void OnProgressBarValueChange(uikit::UIProgressBar& bar);
  void OnToggle(uikit::UIToggle& toggle);
  void OnTweenerFinish(uikit::UITweener& tween);
  void OnAnimationFinish(engine::GameObject& sender, bool state);
  void OnDragThrough(engine::GameObject& sender, engine::Vector2 screenPosition);
  void OnKeyHandle(engine::GameObject& sender, int keyCode);
  void OnLocalizationHandle(engine::GameObject& sender);

  // The names under which Touch's entries sit in the notification lists.
  static constexpr std::string_view kSubmit = "OnSubmit";
  static constexpr std::string_view kTextChange = "OnTextChange";
  static constexpr std::string_view kProgress = "OnProgressBarValueChange";
  static constexpr std::string_view kToggle = "OnToggle";
  static constexpr std::string_view kTweenFinish = "OnTweenerFinish";
  // The messages by name it takes (GameObject::SendMessage), each with the sender object first:
  // OnDragThrough (object, screen position), OnKeyHandle (object, key code as a number),
  // OnLocalizationHandle (object). A message without them is logged and dropped.
  static constexpr std::string_view kDragThrough = "OnDragThrough";
  static constexpr std::string_view kKeyHandle = "OnKeyHandle";
  static constexpr std::string_view kLocalizationHandle = "OnLocalizationHandle";

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override { sink_.reset(); }

 private:
  void Wire(engine::GameObject& object);
  void BadMessage(std::string_view method, std::string_view expected);

  std::shared_ptr<UIMsgSink> sink_;
};

}  // namespace script
