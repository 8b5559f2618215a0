/*
 * Run updates the recogniser's own finger tracker and passes it to Process, which calls Send to
 * deliver a gesture to receivers on the same object.
 */
#include "gesture/GestureRecognizer.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "gesture/GestureReceiver.h"

namespace gesture {

void GestureRecognizer::Run() {
  const double now = engine().time().realtimeSinceStartup();
  finger_.Update(engine().input(), now);
  if (finger_.phase() != FingerTracker::Phase::None) Process(finger_, now);
}

void GestureRecognizer::Send(Gesture& gesture) {
  gesture.recognizer = this;
  if (auto ray = raycaster) {
    engine::GameObject* hit = ray(gesture.position);
    gesture.selection = engine::Ref<engine::GameObject>(hit);
  }
  const auto components = gameObject().components();  // receivers may change the object
  for (const auto& c : components) {
    auto* r = dynamic_cast<GestureReceiver*>(c.get());
    // Tested just before each call, so a receiver that an earlier one disabled in this loop is
    // skipped.
    if (r != nullptr && c->isActiveAndEnabled()) r->OnGestureEvent(eventMessageName, gesture);
  }
}

}  // namespace gesture
