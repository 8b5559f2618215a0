#pragma once

#include <functional>
#include <string_view>

#include "engine/events/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/task/Task.h"

namespace script {

// Adapts the engine's pointer events for an object, adding long presses and quick drags:
//   down:  ends nothing, schedules the long-press start after `longPressInterval` seconds (game
//          time), calls m_OnPointerDown;
//   long-press start: m_OnLongPressTrue; long-press end (a drag begins, the pointer goes up, the
//          component is disabled): cancels a scheduled start, and after a started one calls
//          m_OnLongPressFalse;
//   drag:  m_OnBeginDrag once (ending a long press first), m_OnDrag on every move;
//   up:    m_OnEndDrag after a drag; otherwise, when not long-pressing and the last movement
//          exceeds the event system's drag threshold, a whole drag at once (m_OnBeginDrag at the
//          position before the movement, m_OnDrag and m_OnEndDrag at the position); then
//          m_OnPointerClick when there was neither a drag nor a long press; then the long-press
//          end and m_OnPointerUp.
// The long-press callbacks get no event data. Missing callbacks are skipped.
class GUIEventListener : public engine::Component, public engine::PointerHandler {
 public:
  static constexpr std::string_view kTypeName = "GUIEventListener";

  using Callback = std::function<void(engine::GameObject*, engine::PointerEventData*)>;

  Callback m_OnPointerDown;
  Callback m_OnPointerUp;
  Callback m_OnPointerClick;
  Callback m_OnBeginDrag;
  Callback m_OnDrag;
  Callback m_OnEndDrag;
  Callback m_OnLongPressTrue;
  Callback m_OnLongPressFalse;
  float longPressInterval = 0.2f;
  bool longPressing = false;
  bool draging = false;

  bool HandlesPointer(engine::PointerEvent event) const override;
  void OnPointer(engine::PointerEvent event, engine::PointerEventData& data) override;

 protected:
  void OnDisable() override;

 private:
  void Call(const Callback& callback, engine::PointerEventData* data);
  engine::Task LongPressAfter(float seconds);
  void LongPressEnd();
  void PointerUp(engine::PointerEventData& data);
};

}  // namespace script
