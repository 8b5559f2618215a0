#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

namespace gesture {

class GestureRecognizer;

// Numbers as scripts and handlers compare them.
enum class GestureState { Ready = 0, Started = 1, InProgress = 2, Failed = 3, Ended = 4 };

// One report of a recogniser: where the finger is, how it moved, and what lies under it.
struct Gesture {
  GestureRecognizer* recognizer = nullptr;
  GestureState state = GestureState::Ended;
  engine::Vector2 position;       // pixels, origin bottom-left
  engine::Vector2 startPosition;  // where the finger went down
  engine::Vector2 deltaMove;      // see each recogniser
  // The object under the finger at `position`, as the recogniser's screen ray tester found it.
  engine::Ref<engine::GameObject> selection;
  float elapsedTime = 0;  // seconds since the finger went down
  int taps = 0;
};

}  // namespace gesture
