/*
 * Works out one flag per frame and pushes it onto the targets, first bringing the activators it
 * depends on up to date through nested UpdateState calls.
 */
#include "ui/interactive/UIActivator.h"

#include "engine/core/Engine.h"

namespace ui {

bool UIActivator::UpdateState() {
  const std::int64_t frame = engine().time().frameCount();
  if (mUpdateFrame == frame) return mLastState;
  mUpdateFrame = frame;  // set first: a cycle of activators reads the last state
  bool state = gameObject().activeSelf();
  if (!objects.empty()) {
    // Starts from the answer that holds when no object decides: true for all, false for any. Null
    // references are skipped, so a list of nothing else gives this value.
    state = !anyOf;
    for (const auto& ref : objects) {
      engine::GameObject* object = ref.get();
      if (object == nullptr) continue;
      UIActivator* other = object->GetComponent<UIActivator>();
      const bool value = other != nullptr ? other->UpdateState() : object->activeSelf();
      const bool match = value != whenHidden;
      if (anyOf && match) {
        state = true;
        break;
      }
      if (!anyOf && !match) {
        state = false;
        break;
      }
    }
  }
  mLastState = state;
  for (const auto& ref : targets)
    if (engine::GameObject* target = ref.get()) target->SetActive(state);
  return state;
}

}  // namespace ui
