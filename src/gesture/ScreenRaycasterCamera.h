#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace gesture {

// Put on a camera whose view the gestures should see: it adds the camera to the shared
// ScreenRaycaster when it starts.
class ScreenRaycasterCamera : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ScreenRaycasterCamera";

 protected:
  void Start() override;
};

}  // namespace gesture
