#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace ui {

// Keeps a 3D label turned like the camera (the main camera unless set) and at a readable size:
// a uniform scale of its depth in front of the camera times `_scale`, within the limits.
class UI3DControl : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UI3DControl";

  engine::Ref<engine::Camera> _targetCamera;
  bool _faceToCamera = true;
  bool _keepScale = true;
  float _minScale = 0;
  float _maxScale = 10;
  float _scale = 0.1f;

 protected:
  void LateUpdate() override;
};

}  // namespace ui
