/*
 * Blends two positions in the space chosen by worldSpace, which value() and setValue() both
 * follow.
 */
#include "uikit/TweenPosition.h"

namespace uikit {

engine::Vector3 TweenPosition::value() const {
  return worldSpace ? transform().position() : transform().localPosition();
}

void TweenPosition::OnUpdate(float factor, bool /*isFinished*/) {
  // The factor is not clamped here: from 0 to 10, a factor of 1.2 gives 12.
  setValue(from * (1.0f - factor) + to * factor);
}

TweenPosition& TweenPosition::Begin(engine::GameObject& object, float duration,
                                    engine::Vector3 position, bool worldSpace) {
  TweenPosition& t = UITweener::Begin<TweenPosition>(object, duration);
  // Must precede value(), which reads it.
  t.worldSpace = worldSpace;
  t.from = t.value();
  t.to = position;
  t.FinishIfInstant();
  return t;
}

}  // namespace uikit
