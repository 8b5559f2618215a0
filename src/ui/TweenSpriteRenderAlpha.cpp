/*
 * Fades a sprite found on the object or below it, reading the current alpha from the renderer
 * itself.
 */
#include "ui/TweenSpriteRenderAlpha.h"

#include "engine/math/MathUtil.h"
#include "engine/render/SpriteRenderer.h"

namespace ui {

engine::SpriteRenderer* TweenSpriteRenderAlpha::cachedRender() {
  // The flag, not the reference, tells whether the search was made, so a search that found nothing
  // is not repeated on each update.
  if (!looked_) {
    looked_ = true;
    render_ = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
  }
  return render_.get();
}

float TweenSpriteRenderAlpha::value() {
  auto* r = cachedRender();
  return r != nullptr ? r->color.a : 0.0f;
}

void TweenSpriteRenderAlpha::setValue(float a) {
  if (auto* r = cachedRender()) r->color.a = a;
}

void TweenSpriteRenderAlpha::OnUpdate(float factor, bool /*isFinished*/) {
  // From 0.8 to 0 at factor 0.25 gives 0.6. Clamping keeps the alpha between the two ends.
  setValue(from + engine::MathUtil::Clamp01(factor) * (to - from));
}

TweenSpriteRenderAlpha& TweenSpriteRenderAlpha::Begin(engine::GameObject& object, float duration,
                                                      float alpha) {
  auto& t = UITweener::Begin<TweenSpriteRenderAlpha>(object, duration);
  t.from = t.value();
  t.to = alpha;
  t.FinishIfInstant();
  return t;
}

}  // namespace ui
