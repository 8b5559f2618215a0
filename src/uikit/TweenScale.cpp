/*
 * Starts a scale tween from the object's current local scale towards the given one.
 */
#include "uikit/TweenScale.h"

namespace uikit {

TweenScale& TweenScale::Begin(engine::GameObject& object, float duration, engine::Vector3 scale) {
  TweenScale& t = UITweener::Begin<TweenScale>(object, duration);
  t.from = t.value();
  t.to = scale;
  t.FinishIfInstant();
  return t;
}

}  // namespace uikit
