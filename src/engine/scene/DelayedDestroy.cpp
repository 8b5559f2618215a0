#include "engine/scene/DelayedDestroy.h"

#include "engine/scene/GameObject.h"
#include "engine/task/Task.h"

namespace engine {
namespace {

// Started on the target or on its object's transform, so the target is alive when it resumes.
Task DestroyLater(Object& target, double seconds) {
  co_await WaitSeconds(seconds);
  if (auto* go = dynamic_cast<GameObject*>(&target)) {
    go->Destroy();
  } else if (auto* component = dynamic_cast<Component*>(&target)) {
    component->Destroy();
  }
}

}  // namespace

void DestroyAfter(Object& target, double gameSeconds) {
  if (target.destroyed()) return;
  auto* go = dynamic_cast<GameObject*>(&target);
  auto* component = dynamic_cast<Component*>(&target);
  if (go == nullptr && component == nullptr) return;
  if (gameSeconds <= 0) {
    if (go != nullptr) {
      go->Destroy();
    } else {
      component->Destroy();
    }
    return;
  }
  Component& owner = go != nullptr ? static_cast<Component&>(go->transform()) : *component;
  owner.StartTask(DestroyLater(target, gameSeconds));
}

}  // namespace engine
