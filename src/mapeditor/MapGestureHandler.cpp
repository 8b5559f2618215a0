#include "mapeditor/MapGestureHandler.h"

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
  if (selected == nullptr || selected->destroyed()) return nullptr;
  auto* listener = selected->GetComponent<MapGestureListener>();
  return listener != nullptr ? listener->handler() : nullptr;
}

}  // namespace

void MapGestureHandler::Start() {
  engine::Engine* eng = &engine();
  const gesture::GestureRecognizer::ScreenRayTester ray = [eng](engine::Vector2 p) {
    const auto hit = gesture::ScreenRaycaster::Shared(*eng).Raycast(p);
    return hit ? hit->object : nullptr;
  };
  engine::GameObject& go = gameObject();
  if (go.GetComponent<gesture::TapRecognizer>() == nullptr)
    go.AddComponent<gesture::TapRecognizer>().raycaster = ray;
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
  if (gesture.state != gesture::GestureState::InProgress) return;
  engine::GameObject* selected = gesture.selection.get();
  if (MapGestureReceiver* receiver = ReceiverOf(selected)) receiver->onDraging(*selected, *selected);
}

}  // namespace mapeditor
