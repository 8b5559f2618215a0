/*
 * Turns recognised gestures into calls on the receiver that the hit object names. Start equips the
 * object with recognisers that pick through the shared raycaster; their messages come back through
 * OnGestureEvent, which sorts them by name, and the selected object's MapGestureListener then
 * decides who is called. Objects without a listener, or whose receiver is gone, are passed over
 * silently.
 */
#include "mapeditor/MapGestureHandler.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "gesture/DragRecognizer.h"
#include "gesture/ScreenRaycaster.h"
#include "gesture/TapRecognizer.h"
#include "mapeditor/MapGestureListener.h"
#include "mapeditor/MapGestureReceiver.h"

namespace mapeditor {
namespace {

// The receiver named by the listener on the selected object, or null.
MapGestureReceiver* ReceiverOf(engine::GameObject* selected) {
  // The selection may have been destroyed between the hit and this report, so that is checked
  // before its components are read.
  if (selected == nullptr || selected->destroyed()) return nullptr;
  auto* listener = selected->GetComponent<MapGestureListener>();
  return listener != nullptr ? listener->handler() : nullptr;
}

// Walks depth first and does not ask whether objects are active, so handlers on hidden objects are
// found too.
void CollectHandlers(engine::GameObject& object, std::vector<MapGestureHandler*>& out) {
  if (auto* handler = object.GetComponent<MapGestureHandler>()) out.push_back(handler);
  for (const auto& child : object.children()) CollectHandlers(*child, out);
}

}  // namespace

void MapGestureHandler::SetInputEnabled(engine::Engine& engine, bool enabled) {
  // Handlers are gathered before any is switched, so enabling or disabling does not happen in the
  // middle of the scene walk.
  std::vector<MapGestureHandler*> handlers;
  engine.scenes().ForEachRoot([&](engine::GameObject& root) { CollectHandlers(root, handlers); });
  for (MapGestureHandler* handler : handlers) {
    handler->setEnabled(enabled);
    // Matching by the base class catches tap, drag and any other recogniser on the object.
    for (const auto& c : handler->gameObject().components())
      if (auto* recognizer = dynamic_cast<gesture::GestureRecognizer*>(c.get()))
        recognizer->setEnabled(enabled);
  }
}

void MapGestureHandler::Start() {
  // The lambda captures the engine rather than this handler, so the recognisers do not depend on
  // the handler through it.
  engine::Engine* eng = &engine();
  const gesture::GestureRecognizer::ScreenRayTester ray = [eng](engine::Vector2 p) {
    const auto hit = gesture::ScreenRaycaster::Shared(*eng).Raycast(p);
    return hit ? hit->object : nullptr;
  };
  engine::GameObject& go = gameObject();
  if (go.GetComponent<gesture::TapRecognizer>() == nullptr)
    go.AddComponent<gesture::TapRecognizer>().raycaster = ray;
  // A recogniser already present keeps its own raycaster and message name; its drags are routed
  // only if that name equals kDragMessage.
  if (go.GetComponent<gesture::DragRecognizer>() == nullptr) {
    auto& drag = go.AddComponent<gesture::DragRecognizer>();
    drag.eventMessageName = std::string(kDragMessage);
    drag.raycaster = ray;
  }
}

void MapGestureHandler::OnGestureEvent(std::string_view message, const gesture::Gesture& gesture) {
  if (message == "OnTap") {
    OnTap(gesture);
  } else if (message == kDragMessage) {
    OnGestureDrag(gesture);
  }
}

void MapGestureHandler::OnTap(const gesture::Gesture& gesture) {
  engine::GameObject* selected = gesture.selection.get();
  if (MapGestureReceiver* receiver = ReceiverOf(selected)) receiver->onClick(*selected);
}

void MapGestureHandler::OnGestureDrag(const gesture::Gesture& gesture) {
  // Reports of a drag's other states are dropped, so receivers hear nothing of its start or end.
  if (gesture.state != gesture::GestureState::InProgress) return;
  engine::GameObject* selected = gesture.selection.get();
  // Sender and target are the same object here: the one selected by this report.
  if (MapGestureReceiver* receiver = ReceiverOf(selected)) receiver->onDraging(*selected, *selected);
}

}  // namespace mapeditor
