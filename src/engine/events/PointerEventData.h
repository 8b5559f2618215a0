#pragma once

#include "engine/core/Ref.h"
#include "engine/events/RaycastResult.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

// The state of one pointer (the mouse's primary button, or one finger) as the event system
// reports it to handlers.
struct PointerEventData {
  static constexpr int kMouseId = -1;

  int pointerId = kMouseId;
  Vector2 position;       // pixels, origin bottom-left
  Vector2 delta;          // movement since the previous frame
  Vector2 pressPosition;  // where the pointer went down
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> rawPointerPress;  // the object under the pointer at the press
  Ref<GameObject> pointerDrag;      // the object that takes drags of this press
  Ref<GameObject> lastPress;        // the object that took the previous press
  bool eligibleForClick = false;
  bool dragging = false;
  int clickCount = 0;
  double clickTime = 0;  // real time of the last press
};

}  // namespace engine
