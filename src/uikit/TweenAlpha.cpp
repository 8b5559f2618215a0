/*
 * Reads and writes alpha through the same order of components, a UIRect before a sprite renderer,
 * so a fade starts from the value it will change.
 */
#include "uikit/TweenAlpha.h"

#include "engine/render/SpriteRenderer.h"
#include "uikit/UIRect.h"

namespace uikit {

float TweenAlpha::value() const {
  if (const auto* r = gameObject().GetComponent<UIRect>()) return r->alpha();
  if (const auto* s = gameObject().GetComponent<engine::SpriteRenderer>()) return s->color.a;
  return 0;
}

void TweenAlpha::setValue(float a) {
  if (auto* r = gameObject().GetComponent<UIRect>())
    r->setAlpha(a);
  else if (auto* s = gameObject().GetComponent<engine::SpriteRenderer>())
    s->color.a = a;
}

TweenAlpha& TweenAlpha::Begin(engine::GameObject& object, float duration, float alpha) {
  TweenAlpha& t = UITweener::Begin<TweenAlpha>(object, duration);
  // Read from the object, so a fade begun halfway through another continues without a jump.
  t.from = t.value();
  t.to = alpha;
  t.FinishIfInstant();
  return t;
}

}  // namespace uikit
