/*
 * Joins a camera and a texture widget through one render texture, and parts them again on
 * destruction.
 */
#include "ui/render/Common3DUI.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ui {

void Common3DUI::Start() {
  uikit::UITexture* texture = uITexture.get();
  engine::Camera* camera = modelCamera.get();
  if (texture == nullptr || camera == nullptr) return;
  if (!renderTexture) {
    // The widget's width sets both sides; its height plays no part.
    const int side = static_cast<int>(std::floor(static_cast<float>(texture->width)));
    renderTexture = engine::RenderTexture::GetTemporary(side, side, 24);
  }
  camera->targetTexture = renderTexture;
  texture->mainTexture = renderTexture;
  // A world x of 2 puts camera and model at z 2000, so instances need different x positions to
  // stay apart.
  const engine::Vector3 at{0, 0, 1000 * transform().position().x};
  camera->transform().setLocalPosition(at);
  if (engine::Transform* model = uimodel.get()) model->setLocalPosition(at);
}

void Common3DUI::OnDestroy() {
  // Clears the target only while it is still this texture, leaving one assigned since then in
  // place.
  if (engine::Camera* camera = modelCamera.get(); camera != nullptr && camera->targetTexture == renderTexture)
    camera->targetTexture = nullptr;
  if (uikit::UITexture* texture = uITexture.get(); texture != nullptr && texture->mainTexture == renderTexture)
    texture->mainTexture = nullptr;
  renderTexture = nullptr;
}

}  // namespace ui
