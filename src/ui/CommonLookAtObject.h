#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace ui {

// Turns its object to face `lookAtTarget` in the late phase of every frame; without a target it
// takes the main camera's.
class CommonLookAtObject : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonLookAtObject";

  engine::Ref<engine::Transform> lookAtTarget;

 protected:
  void Start() override { FindTarget(); }
  void LateUpdate() override;

 private:
  void FindTarget();
};

}  // namespace ui
