#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace ui {

// Keeps a uniform scale that grows with the distance to a camera (the main camera unless set).
class Common3DUIScale : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "Common3DUIScale";

  engine::Ref<engine::Transform> targetCamera;
  bool updateScale = false;
  float unitDistance = 600;
  float unitScale = 0.1f;
  float minScale = 0.07f;

 protected:
  void LateUpdate() override;
};

}  // namespace ui
