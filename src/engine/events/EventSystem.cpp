/*
 * Drives pointer events from the engine's input once per update. Each active touch, or else the
 * primary mouse button, goes through Process, which refreshes that pointer's stored state,
 * raycasts, and then runs the press, drag or release step. Those steps find a handler by walking
 * up the parents and deliver to it, and they share the PointerEventData kept per pointer id
 * between frames.
 */
#include "engine/events/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/events/BaseRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

constexpr double kDoubleClickSeconds = 0.3;

struct EventSystemList {
  std::vector<EventSystem*> systems;
};

// Sort order for results, front-most first. Camera depth counts only between different raycasters
// that both have a camera; otherwise, or on a tie, the comparison moves on to the next key.
// Greater values win except for distance and index, where the smaller one does.
bool Before(const RaycastResult& a, const RaycastResult& b) {
  if (a.module != b.module) {
    Camera* ca = a.module != nullptr ? a.module->eventCamera() : nullptr;
    Camera* cb = b.module != nullptr ? b.module->eventCamera() : nullptr;
    if (ca != nullptr && cb != nullptr && ca->depth != cb->depth) return ca->depth > cb->depth;
  }
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  if (a.depth != b.depth) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

}  // namespace

EventSystem* EventSystem::current(Engine& engine) {
  const auto& list = engine.Service<EventSystemList>().systems;
  return list.empty() ? nullptr : list.front();
}

void EventSystem::OnEnable() {
  auto& list = engine().Service<EventSystemList>().systems;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void EventSystem::OnDisable() {
  std::erase(engine().Service<EventSystemList>().systems, this);
  pointers_.clear();
}

std::vector<RaycastResult> EventSystem::RaycastAll(const PointerEventData& data) {
  std::vector<RaycastResult> results;
  const auto raycasters = BaseRaycaster::all(engine());  // a raycaster may disable itself
  for (BaseRaycaster* r : raycasters)
    if (r->isActiveAndEnabled()) r->Raycast(data, results);
  std::stable_sort(results.begin(), results.end(), Before);
  return results;
}

// Only finds the object and calls no handler; a destroyed object ends the walk up.
GameObject* EventSystem::GetEventHandler(GameObject* start, PointerEvent event) {
  for (GameObject* go = start; go != nullptr && !go->destroyed(); go = go->parent()) {
    for (const auto& c : go->components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h != nullptr && c->isActiveAndEnabled() && h->HandlesPointer(event)) return go;
    }
  }
  return nullptr;
}

bool EventSystem::Execute(GameObject* target, PointerEvent event, PointerEventData& data) {
  // Null is accepted, so callers can pass on a handle that has gone empty without testing it.
  if (target == nullptr || target->destroyed()) return false;
  bool any = false;
  const auto components = target->components();  // handlers may add or remove components
  for (const auto& c : components) {
    auto* h = dynamic_cast<PointerHandler*>(c.get());
    // Tested again for each component, so one that an earlier handler has just disabled gets no
    // event.
    if (h == nullptr || !c->isActiveAndEnabled() || !h->HandlesPointer(event)) continue;
    h->OnPointer(event, data);
    any = true;
  }
  return any;
}

void EventSystem::Update() {
  // Other enabled systems stay idle; the next in the list takes over once this one is disabled.
  if (current(engine()) != this) return;
  const Input& input = engine().input();
  // Any touch shuts out the mouse for the frame, so one gesture is not handled as two pointers.
  if (input.touchCount() > 0) {
    for (const Touch& t : input.touches()) {
      const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      Process(t.fingerId, t.position, t.phase == TouchPhase::Began, ended);
    }
  } else if (input.GetMouseButton(0) || input.GetMouseButtonDown(0) || input.GetMouseButtonUp(0)) {
    Process(PointerEventData::kMouseId, input.mousePosition(), input.GetMouseButtonDown(0),
            input.GetMouseButtonUp(0));
  }
}

void EventSystem::Process(int pointerId, Vector2 position, bool pressed, bool released) {
  PointerEventData& data = pointers_[pointerId];
  data.pointerId = pointerId;
  // A new press has no movement: the stored position may belong to an earlier touch with the same
  // id.
  data.delta = pressed ? Vector2{} : position - data.position;
  data.position = position;
  const auto results = RaycastAll(data);
  data.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
  // Press runs before Release, so a press and release in the same frame still give Down, Up and
  // Click. A frame with a release sends no Drag.
  if (pressed) Press(data);
  // Kept after a release: the next press of the same pointer counts clicks from it.
  if (released)
    Release(data);
  else
    Drag(data);
}

void EventSystem::Press(PointerEventData& data) {
  GameObject* current = data.pointerCurrentRaycast.gameObject;
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  GameObject* pressed = GetEventHandler(current, PointerEvent::Down);
  // Down is delivered before the click count and pointerPress are updated below.
  if (pressed != nullptr) {
    Execute(pressed, PointerEvent::Down, data);
  } else {
    pressed = GetEventHandler(current, PointerEvent::Click);
  }
  const double now = engine().time().realtimeSinceStartup();
  // Release stores lastPress, so a repeat counts only after the pointer was let go. Presses on one
  // object at 1.0 s and 1.2 s give a count of 2; another at 1.6 s is 0.4 s later and starts again
  // at 1.
  if (pressed != nullptr && data.lastPress.get() == pressed &&
      now - data.clickTime < kDoubleClickSeconds)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;
  data.pointerPress = Ref<GameObject>(pressed);
  data.rawPointerPress = Ref<GameObject>(current);
  data.pointerDrag = Ref<GameObject>(GetEventHandler(current, PointerEvent::Drag));
}

void EventSystem::Drag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.get();
  if (drag == nullptr || data.delta.SqrMagnitude() == 0.0f) return;
  if (!data.dragging) {
    const float t = static_cast<float>(pixelDragThreshold);
    // Compares squares to avoid a root. With a threshold of 10, a move of (6, 7) gives 85 and
    // waits, while (6, 8) gives 100 and begins the drag.
    if ((data.pressPosition - data.position).SqrMagnitude() < t * t) return;
    Execute(drag, PointerEvent::BeginDrag, data);
    data.dragging = true;
  }
  Execute(drag, PointerEvent::Drag, data);
}

void EventSystem::Release(PointerEventData& data) {
  GameObject* current = data.pointerCurrentRaycast.gameObject;
  GameObject* pressed = data.pointerPress.get();
  Execute(pressed, PointerEvent::Up, data);
  // The object under the pointer is looked up anew, so letting go elsewhere sends Up without
  // Click.
  if (pressed != nullptr && data.eligibleForClick &&
      GetEventHandler(current, PointerEvent::Click) == pressed)
    Execute(pressed, PointerEvent::Click, data);
  if (data.dragging) Execute(data.pointerDrag.get(), PointerEvent::EndDrag, data);
  data.eligibleForClick = false;
  data.dragging = false;
  // Must come before pointerPress is reset, as the next press compares against it.
  data.lastPress = data.pointerPress;
  data.pointerPress.reset();
  data.rawPointerPress.reset();
  data.pointerDrag.reset();
}

}  // namespace engine
