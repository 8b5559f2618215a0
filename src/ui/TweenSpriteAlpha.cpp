/*
 * Fades a sprite from an alpha the tween keeps itself, pushing it to the renderer after each
 * change.
 */
#include "ui/TweenSpriteAlpha.h"

#include "engine/math/MathUtil.h"
#include "engine/render/SpriteRenderer.h"

namespace ui {

void TweenSpriteAlpha::Apply() {
  // Looked up at each write, so a renderer added later is picked up.
  if (auto* r = gameObject().GetComponent<engine::SpriteRenderer>()) r->color.a = curAlpha;
}

void TweenSpriteAlpha::setValue(float a) {
  curAlpha = a;
  Apply();
}

void TweenSpriteAlpha::SetStartToCurrentValue() {
  from = curAlpha;
  Apply();
}

void TweenSpriteAlpha::SetEndToCurrentValue() {
  to = curAlpha;
  Apply();
}

void TweenSpriteAlpha::OnUpdate(float factor, bool /*isFinished*/) {
  setValue(from + engine::MathUtil::Clamp01(factor) * (to - from));
}

TweenSpriteAlpha& TweenSpriteAlpha::Begin(engine::GameObject& object, float duration,
                                          float alpha) {
  auto& t = UITweener::Begin<TweenSpriteAlpha>(object, duration);
  // Starts from the stored alpha, which is 1 until something sets it, whatever the sprite shows.
  t.from = t.curAlpha;
  t.to = alpha;
  t.FinishIfInstant();
  return t;
}

}  // namespace ui
