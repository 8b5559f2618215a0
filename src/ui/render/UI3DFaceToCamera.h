#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "uikit/UILabel.h"

namespace ui {

// Once every 10 late updates (the first included), while there is a main camera: undoes the
// parent's rotation and turns like the camera, the two sets of Euler angles added.
class UI3DFaceToCamera : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UI3DFaceToCamera";

  engine::Ref<uikit::UILabel> _text;
  int _curCount = 0;

 protected:
  void LateUpdate() override;
};

}  // namespace ui
