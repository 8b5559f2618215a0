/*
 * Turns an object by blending angles rather than rotations, which keeps whole turns: as a
 * rotation, 720 degrees equals 0.
 */
#include "ui/TweenRotation360.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ui {

void TweenRotation360::OnUpdate(float factor, bool /*isFinished*/) {
  setValue(engine::Quaternion::Euler(engine::Vector3::Slerp(from, to, factor)));
}

TweenRotation360& TweenRotation360::Begin(engine::GameObject& object, float duration,
                                          const engine::Vector3& euler) {
  auto& t = UITweener::Begin<TweenRotation360>(object, duration);
  // Read back from the rotation, so whole turns made earlier are not counted in the start.
  t.from = t.value().EulerAngles();
  t.to = euler;
  t.FinishIfInstant();
  return t;
}

}  // namespace ui
