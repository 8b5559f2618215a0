/*
 * Passes the mask settings to the texture's material on request, not on every frame.
 */
#include "ui/render/TextureMask_Oval.h"

#include "engine/scene/GameObject.h"

namespace ui {

void TextureMask_Oval::Start() {
  if (!m_texture) m_texture = gameObject().GetComponent<uikit::UITexture>();
}

void TextureMask_Oval::Update() {
  if (!Running) return;
  // Cleared before the texture is looked at, so a request made without a texture is used up too.
  Running = false;
  uikit::UITexture* texture = m_texture.get();
  if (texture == nullptr) return;
  texture->setEnabled(false);
  if (engine::Material* m = texture->material.get()) {
    m->SetFloat("_RadiusX", RadiusX);
    m->SetFloat("_RadiusY", RadiusY);
    m->SetFloat("_Softness", Softness);
    m->SetFloat("_CenterX", CenterX);
    m->SetFloat("_CenterY", CenterY);
  }
  // The widget ends up enabled even if it was off before.
  texture->setEnabled(true);
}

}  // namespace ui
