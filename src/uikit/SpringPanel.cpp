/*
 * Each frame covers part of the remaining distance to the target, then shifts the clip offset by
 * the opposite of the step actually taken. Begin reuses a spring already on the object.
 */
#include "uikit/SpringPanel.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIMath.h"
#include "uikit/UIPanel.h"

namespace uikit {

SpringPanel& SpringPanel::Begin(engine::GameObject& object, engine::Vector3 position,
                                float strength) {
  auto* sp = object.GetComponent<SpringPanel>();
  if (sp == nullptr) sp = &object.AddComponent<SpringPanel>();
  sp->target = position;
  sp->strength = strength;
  sp->onFinished = nullptr;
  sp->setEnabled(true);
  return *sp;
}

void SpringPanel::Update() {
  engine::Transform& t = transform();
  const engine::Vector3 before = t.localPosition();
  const float f =
      UIMath::SpringLerp(strength, static_cast<float>(engine().time().unscaledDeltaTime()));
  engine::Vector3 after = engine::Vector3::Lerp(before, target, f);
  bool arrived = false;
  // The limit is squared: within 0.1 units the position snaps to the target, so the spring ends
  // exactly there.
  if ((after - target).SqrMagnitude() < 0.01f) {
    after = target;
    arrived = true;
  }
  t.setLocalPosition(after);
  if (auto* panel = gameObject().GetComponent<UIPanel>()) {
    const engine::Vector3 moved = after - before;
    panel->clipOffset -= engine::Vector2{moved.x, moved.y};
  }
  if (arrived) {
    // Disabled before the callback so that a callback calling Begin leaves the spring running; the
    // callback is copied because Begin clears onFinished.
    setEnabled(false);
    if (auto done = onFinished) done();
  }
}

}  // namespace uikit
