/*
 * Picks the colour's holder afresh on each read and write, in one fixed order: widget, sprite
 * renderer, mesh material. Begin starts from the colour found there.
 */
#include "uikit/TweenColor.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "uikit/UIWidget.h"

namespace uikit {

engine::Color TweenColor::value() const {
  if (const auto* w = gameObject().GetComponent<UIWidget>()) return w->color;
  if (const auto* r = gameObject().GetComponent<engine::SpriteRenderer>()) return r->color;
  // A mesh renderer without a material counts as having no colour, and the fallback below applies.
  if (auto* m = gameObject().GetComponent<engine::MeshRenderer>(); m && m->material())
    return m->material()->color;
  return engine::Color::Black;
}

// The order must match value(), or Begin would start from one component's colour and tint another.
void TweenColor::setValue(engine::Color c) {
  if (auto* w = gameObject().GetComponent<UIWidget>())
    w->color = c;
  else if (auto* r = gameObject().GetComponent<engine::SpriteRenderer>())
    r->color = c;
  else if (auto* m = gameObject().GetComponent<engine::MeshRenderer>(); m && m->material())
    m->material()->color = c;
}

TweenColor& TweenColor::Begin(engine::GameObject& object, float duration, engine::Color color) {
  TweenColor& t = UITweener::Begin<TweenColor>(object, duration);
  t.from = t.value();
  t.to = color;
  t.FinishIfInstant();
  return t;
}

}  // namespace uikit
