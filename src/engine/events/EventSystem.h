#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "engine/events/PointerEventData.h"
#include "engine/events/PointerHandler.h"
#include "engine/scene/Component.h"

namespace engine {

// Turns the frame's pointer input into pointer events (PointerHandler). Touches are pointers of
// their own; without touches, the mouse's primary button is one. Each frame and pointer:
//   press:   Down to the pressed handler (or, without one, the click handler), which becomes
//            pointerPress; the drag handler becomes pointerDrag;
//   held:    once the pointer is `pixelDragThreshold` pixels or more from where it went down,
//            BeginDrag, then Drag on every frame it moves;
//   release: Up to pointerPress, Click if the click handler under the pointer is pointerPress,
//            then EndDrag if a drag began.
// The object under a pointer is the first result of all enabled raycasters, sorted by camera
// depth (higher first, between raycasters), sorting layer and sorting order (higher first),
// depth (higher first), distance (nearer first) and result index. Only the first enabled event
// system of an engine processes input.
class EventSystem : public Component {
 public:
  static constexpr std::string_view kTypeName = "EventSystem";

  int pixelDragThreshold = 10;

  // The event system that processes input: the first enabled one.
  static EventSystem* current(Engine& engine);

  // Every result under the pointer, sorted as above.
  std::vector<RaycastResult> RaycastAll(const PointerEventData& data);
  // The first object from `start` up through its parents with an enabled handler of the event.
  static GameObject* GetEventHandler(GameObject* start, PointerEvent event);
  // Delivers to every enabled handler of the event on the object; false if there was none.
  static bool Execute(GameObject* target, PointerEvent event, PointerEventData& data);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Process(int pointerId, Vector2 position, bool pressed, bool released);
  void Press(PointerEventData& data);
  void Drag(PointerEventData& data);
  void Release(PointerEventData& data);

  std::map<int, PointerEventData> pointers_;
};

}  // namespace engine
