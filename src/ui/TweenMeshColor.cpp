/*
 * Fades the colour of a mesh renderer's material. Reads and writes go through a material fetched
 * on first use, so Cache need not be called beforehand.
 */
#include "ui/TweenMeshColor.h"

#include "engine/math/MathUtil.h"
#include "engine/render/MeshRenderer.h"

namespace ui {

void TweenMeshColor::Cache() {
  // Set before the lookup, so a failed one is remembered too: a renderer added later is not
  // noticed unless Cache is called again.
  cached_ = true;
  auto* render = gameObject().GetComponent<engine::MeshRenderer>();
  render_ = render;
  if (render != nullptr) material_ = render->material();
}

engine::Color TweenMeshColor::value() {
  if (!cached_) Cache();
  return material_ ? material_->color : engine::Color::Black;
}

void TweenMeshColor::setValue(engine::Color c) {
  if (!cached_) Cache();
  if (material_) material_->color = c;
}

void TweenMeshColor::OnUpdate(float factor, bool /*isFinished*/) {
  setValue(engine::Color::Lerp(from, to, engine::MathUtil::Clamp01(factor)));
}

uikit::TweenColor& TweenMeshColor::Begin(engine::GameObject& object, float duration,
                                         engine::Color color) {
  return uikit::TweenColor::Begin(object, duration, color);
}

}  // namespace ui
