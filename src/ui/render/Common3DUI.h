#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "uikit/UITexture.h"

namespace ui {

// A camera drawing a model into a square texture shown by a texture widget; each instance's
// camera and model sit 1000 units along z per unit of this object's world x, apart from the others.
class Common3DUI : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "Common3DUI";

  engine::Ref<engine::Camera> modelCamera;
  engine::Ref<engine::Transform> uimodel;
  engine::Ref<uikit::UITexture> uITexture;
  std::shared_ptr<engine::RenderTexture> renderTexture;

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace ui
