#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace ui {

// Development aid: a click on the screen's "Move" button (20, 20 from the top-left, 100 x 60
// pixels; hit-tested, not drawn) sends the object gliding along world z at `speed` per frame,
// braking by `brakeSpeed` per frame after `glideTime` seconds until it stops.
class CommonAccelerateMove : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonAccelerateMove";

  bool running = false;
  float speed = 2;
  float maxSpeed = 10;
  float glideTime = 1;
  float brakeSpeed = 0.24f;
  float currentTime = 0;

 protected:
  void Update() override;
};

}  // namespace ui
