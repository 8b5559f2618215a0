/*
 * Installs touch recognisers on one object and turns their reports into messages for the script
 * handler that the touched object's listener names. Start adds the recognisers; their reports then
 * enter OnGestureEvent, which picks a branch by message name. A finger down resets the shared
 * touch, drag and long-press state, later reports read and change it, and finger up uses it to
 * choose between a click, a quick drag and the end of a long press. Messages leave through Raise,
 * which looks up the listener afresh on each call.
 */
#include "script/routing/GestureHandler.h"

#include "engine/core/Engine.h"
#include "gesture/DragRecognizer.h"
#include "gesture/FingerDownDetector.h"
#include "gesture/FingerUpDetector.h"
#include "gesture/LongPressRecognizer.h"
#include "gesture/TapRecognizer.h"
#include "script/routing/GUIMsgHandler.h"
#include "script/routing/GestureListener.h"
#include "gesture/ScreenRaycaster.h"

namespace script {
namespace {

// Compared with squared lengths, so it stands for a movement of 0.00001 pixels; a drag report with
// a zero delta sends no onDrag.
constexpr float kMovingSqr = 1e-10f;

engine::Ref<engine::GameObject> RefOf(engine::GameObject* go) {
  return engine::Ref<engine::GameObject>(go);
}

}  // namespace

void GestureHandler::Start() {
  engine::Engine* eng = &engine();
  // Captures the engine pointer by value, because the recognisers keep the test after this call
  // has returned. It gives null when the ray hits nothing, which Raise accepts.
  const gesture::GestureRecognizer::ScreenRayTester ray = [eng](engine::Vector2 p) {
    const auto hit = gesture::ScreenRaycaster::Shared(*eng).Raycast(p);
    return hit ? hit->object : nullptr;
  };
  engine::GameObject& go = gameObject();
  // A detector already on the object is kept with its own settings, its ray test included.
  if (go.GetComponent<gesture::FingerDownDetector>() == nullptr)
    go.AddComponent<gesture::FingerDownDetector>().raycaster = ray;
  if (go.GetComponent<gesture::FingerUpDetector>() == nullptr)
    go.AddComponent<gesture::FingerUpDetector>().raycaster = ray;
  // The two tap recognisers share one type and differ in tap count and event name; the name is
  // what OnGestureEvent tells them apart by.
  auto& tap = go.AddComponent<gesture::TapRecognizer>();
  tap.requiredTaps = 1;
  tap.eventMessageName = "OnTap";
  tap.raycaster = ray;
  auto& doubleTap = go.AddComponent<gesture::TapRecognizer>();
  doubleTap.requiredTaps = 2;
  doubleTap.eventMessageName = "OnDoubleTap";
  doubleTap.raycaster = ray;
  if (go.GetComponent<gesture::LongPressRecognizer>() == nullptr) {
    auto& lp = go.AddComponent<gesture::LongPressRecognizer>();
    // Copied once, so a change to LongPressDuration after Start does not reach the recogniser.
    lp.duration = LongPressDuration;
    lp.raycaster = ray;
  }
  if (go.GetComponent<gesture::DragRecognizer>() == nullptr) {
    auto& drag = go.AddComponent<gesture::DragRecognizer>();
    // Must match the text compared in OnGestureEvent, where a report with an unlisted name is
    // ignored.
    drag.eventMessageName = "OnGestureDrag";
    drag.raycaster = ray;
  }
}

void GestureHandler::Raise(engine::GameObject* object, std::string_view key,
                           std::vector<UIMsgArg> extras) {
  // The remembered touch or drag object may be destroyed while the finger is still down; a late
  // message for it ends here quietly.
  if (object == nullptr || object->destroyed()) return;
  auto* listener = object->GetComponent<GestureListener>();
  if (listener == nullptr) return;
  if (GUIMsgHandler* handler = listener->handler()) handler->Raise(key, *object, std::move(extras));
}

engine::Ref<engine::GameObject> GestureHandler::OrHandlerObject(engine::GameObject* under,
                                                                engine::GameObject* target) const {
  if (under != nullptr) return RefOf(under);
  if (target == nullptr) return {};
  const auto* listener = target->GetComponent<GestureListener>();
  // Reads the field instead of calling handler(), so a missing handler gives an empty reference
  // without logging an error.
  GUIMsgHandler* handler = listener != nullptr ? listener->m_handler.get() : nullptr;
  return handler != nullptr ? RefOf(&handler->gameObject()) : engine::Ref<engine::GameObject>{};
}

void GestureHandler::OnGestureEvent(std::string_view message, const gesture::Gesture& g) {
  if (message == "OnFingerDown") {
    touchPosition = g.position;
    touchObject = g.selection;
    dragObject.reset();
    // Reset at the next finger down and not when the drag ends, because FingerUp still needs the
    // flag to hold back onClick after a drag.
    draging = false;
    longPressing = false;
    Raise(touchObject.get(), "onTouchDown");
  } else if (message == "OnDoubleTap") {
    Raise(g.selection.get(), "onDoubleClick");
  } else if (message == "OnLongPress") {
    longPressing = true;
    Raise(g.selection.get(), "onLongPress", {true});
  } else if (message == "OnGestureDrag") {
    Drag(g);
  } else if (message == "OnFingerUp") {
    FingerUp(g);
  }
  // "OnTap": clicks are decided at finger up.
}

void GestureHandler::Drag(const gesture::Gesture& g) {
  switch (g.state) {
    case gesture::GestureState::Started:
      draging = true;
      dragObject = g.selection;
      if (longPressing) {
        // Clearing the flag here also keeps FingerUp from sending onLongPress(false) a second
        // time.
        longPressing = false;
        Raise(touchObject.get(), "onLongPress", {false});
      }
      Raise(dragObject.get(), "onDragStart", {g.position, g.deltaMove});
      break;
    case gesture::GestureState::InProgress:
      if (g.deltaMove.SqrMagnitude() >= kMovingSqr)
        Raise(dragObject.get(), "onDrag",
              {g.position, g.deltaMove, OrHandlerObject(g.selection.get(), dragObject.get())});
      break;
    case gesture::GestureState::Ended: {
      // With nothing under the finger the dragged object itself is passed, whereas onDrag falls
      // back to the handler's object.
      engine::GameObject* under = g.selection.get();
      Raise(dragObject.get(), "onDragEnd", {RefOf(under != nullptr ? under : dragObject.get())});
      break;
    }
    default:
      break;
  }
}

void GestureHandler::FingerUp(const gesture::Gesture& g) {
  engine::GameObject* touched = touchObject.get();
  engine::GameObject* under = g.selection.get();
  if (!draging && !longPressing) {
    const engine::Vector2 moved = g.position - touchPosition;
    // The limit is 20 pixels squared and itself still counts as a click: a move of (12, 16) gives
    // 400 and clicks, one of (15, 15) gives 450 and becomes a drag.
    if (moved.SqrMagnitude() > kClickMoveLimitSqr) {
      // Set before the click test below, so the touch reported as a quick drag does not also raise
      // onClick.
      draging = true;
      Raise(touched, "onDragStart", {g.position, moved});
      if (moved.SqrMagnitude() >= kMovingSqr)
        Raise(touched, "onDrag", {g.position, moved, OrHandlerObject(under, touched)});
      Raise(touched, "onDragEnd", {OrHandlerObject(under, touched)});
    }
  }
  if (!draging && !longPressing) Raise(touched, "onClick");
  if (longPressing) {
    longPressing = false;
    Raise(touched, "onLongPress", {false});
  }
  Raise(touched, "onTouchUp");
}

}  // namespace script
