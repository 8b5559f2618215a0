#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "gesture/GestureReceiver.h"
#include "script/routing/UIMsgSink.h"

namespace script {

// The input root of the gesture layer: when it starts it puts the recognisers on its object,
// all picking objects through the shared ScreenRaycaster, and turns their reports into handler
// messages of the touched objects' GestureListeners:
//   finger down   -> onTouchDown;
//   double tap    -> onDoubleClick;
//   long press    -> onLongPress(true);
//   drag          -> onDragStart(position, delta), onDrag(position, delta, object under the
//                    finger) while it moves, onDragEnd(object under the finger); a drag that
//                    starts during a long press first ends it with onLongPress(false);
//   finger up     -> when neither a drag nor a long press happened and the finger moved more
//                    than 20 pixels, a whole drag at once (onDragStart, onDrag, onDragEnd); then
//                    onClick when still neither; onLongPress(false) after a long press; and
//                    always onTouchUp, last.
// Only the first finger is followed.
class GestureHandler : public engine::Component, public gesture::GestureReceiver {
 public:
  static constexpr std::string_view kTypeName = "GestureHandler";
  // Movement at finger up (squared pixels) above which a quick drag is reported.
  static constexpr float kClickMoveLimitSqr = 400;

  float LongPressDuration = 0.4f;
  engine::Vector2 touchPosition;
  engine::Ref<engine::GameObject> touchObject;
  bool draging = false;
  engine::Ref<engine::GameObject> dragObject;
  bool longPressing = false;

  void OnGestureEvent(std::string_view message, const gesture::Gesture& g) override;

 protected:
  void Start() override;

 private:
  // Raises the message on the object's handler; nothing without the object or its listener.
  void Raise(engine::GameObject* object, std::string_view key, std::vector<UIMsgArg> extras = {});
  // The object, or else the own object of the handler the target's listener names.
  engine::Ref<engine::GameObject> OrHandlerObject(engine::GameObject* under,
                                                  engine::GameObject* target) const;
  void FingerUp(const gesture::Gesture& g);
  void Drag(const gesture::Gesture& g);
};

}  // namespace script
