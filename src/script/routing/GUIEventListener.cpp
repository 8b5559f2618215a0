/*
 * Turns raw pointer events into clicks, drags and long presses. A press starts a timed task; the
 * flags longPressing and draging record what the press has become, and on release they decide
 * which callbacks run. A long press stops when a drag begins, the pointer goes up or the component
 * is disabled, and all three go through LongPressEnd.
 */
#include "script/routing/GUIEventListener.h"

#include "engine/core/Engine.h"
#include "engine/events/EventSystem.h"
#include "engine/scene/GameObject.h"

namespace script {

bool GUIEventListener::HandlesPointer(engine::PointerEvent event) const {
  return event == engine::PointerEvent::Down || event == engine::PointerEvent::Up ||
         event == engine::PointerEvent::BeginDrag || event == engine::PointerEvent::Drag;
}

void GUIEventListener::Call(const Callback& callback, engine::PointerEventData* data) {
  if (auto f = callback) f(&gameObject(), data);  // a copy: the callback may replace itself
}

// The flag is set before the callback, so code called from there already sees the long press as
// active.
engine::Task GUIEventListener::LongPressAfter(float seconds) {
  co_await engine::WaitSeconds(seconds);
  longPressing = true;
  Call(m_OnLongPressTrue, nullptr);
}

void GUIEventListener::LongPressEnd() {
  // Stopping the tasks cancels a start that is still waiting. In that case the flag is false and
  // no end is reported.
  StopAllTasks();
  if (longPressing) {
    longPressing = false;
    Call(m_OnLongPressFalse, nullptr);
  }
}

void GUIEventListener::OnPointer(engine::PointerEvent event, engine::PointerEventData& data) {
  switch (event) {
    case engine::PointerEvent::Down:
      // Stale state from an earlier press is cleared before the new wait starts; a task left
      // running would report a long press too early.
      longPressing = false;
      draging = false;
      StopAllTasks();
      StartTask(LongPressAfter(longPressInterval));
      Call(m_OnPointerDown, &data);
      break;
    case engine::PointerEvent::BeginDrag:
      // The long press is closed first, so its end callback comes before the begin of the drag.
      LongPressEnd();
      draging = true;
      Call(m_OnBeginDrag, &data);
      break;
    case engine::PointerEvent::Drag:
      Call(m_OnDrag, &data);
      break;
    case engine::PointerEvent::Up:
      PointerUp(data);
      break;
    default:
      break;
  }
}

void GUIEventListener::PointerUp(engine::PointerEventData& data) {
  if (draging) {
    Call(m_OnEndDrag, &data);
  } else if (!longPressing) {
    const engine::EventSystem* system = engine::EventSystem::current(engine());
    const float threshold = static_cast<float>(system != nullptr ? system->pixelDragThreshold : 10);
    // Squares are compared to avoid a root. With a threshold of 10, a movement of (6, 8) gives 100
    // and is not a drag, while (8, 8) gives 128 and is.
    if (data.delta.SqrMagnitude() > threshold * threshold) {
      draging = true;
      const engine::Vector2 at = data.position;
      // The begin callback sees where the movement started: position (100, 50) with delta (30, 0)
      // gives (70, 50). The real position is restored before the drag and end callbacks.
      data.position = at - data.delta;
      Call(m_OnBeginDrag, &data);
      data.position = at;
      Call(m_OnDrag, &data);
      Call(m_OnEndDrag, &data);
    }
  }
  // This test must precede LongPressEnd, which clears longPressing; otherwise a long press would
  // also count as a click.
  if (!draging && !longPressing) Call(m_OnPointerClick, &data);
  LongPressEnd();
  draging = false;
  Call(m_OnPointerUp, &data);
}

// A disabled component may never see the pointer go up, so both flags are reset here. No
// end-of-drag callback is made.
void GUIEventListener::OnDisable() {
  LongPressEnd();
  draging = false;
}

}  // namespace script
