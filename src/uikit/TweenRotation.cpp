/*
 * Turns a factor into a local rotation, blending either Euler angles or quaternions.
 */
#include "uikit/TweenRotation.h"

namespace uikit {

void TweenRotation::OnUpdate(float factor, bool /*isFinished*/) {
  // Between z angles 0 and 720, a factor of 0.5 gives 360 in the angle branch; Slerp sees two
  // equal orientations and does not turn.
  if (quaternionLerp)
    setValue(engine::Quaternion::Slerp(engine::Quaternion::Euler(from),
                                       engine::Quaternion::Euler(to), factor));
  else
    setValue(engine::Quaternion::Euler(from * (1.0f - factor) + to * factor));
}

TweenRotation& TweenRotation::Begin(engine::GameObject& object, float duration,
                                    const engine::Quaternion& rotation) {
  TweenRotation& t = UITweener::Begin<TweenRotation>(object, duration);
  t.from = t.value().EulerAngles();
  t.to = rotation.EulerAngles();
  t.FinishIfInstant();
  return t;
}

}  // namespace uikit
