/*
 * Starts a glide on a mouse release inside a fixed rectangle and advances it by one step per frame
 * until the speed is used up.
 */
#include "ui/CommonAccelerateMove.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Rect.h"
#include "engine/scene/Transform.h"

namespace ui {
namespace {

// The button's rectangle, in pixels from the screen's top-left corner.
constexpr engine::Rect kMoveButton{20, 20, 100, 60};

}  // namespace

void CommonAccelerateMove::Update() {
  const engine::Input& input = engine().input();
  if (input.GetMouseButtonUp(0)) {
    const engine::Vector2 p = input.mousePosition();
    // The mouse's y counts from the bottom: at height 1080, y 1030 becomes 50, inside the button's
    // 20 to 80.
    const float fromTop = static_cast<float>(engine().screen().height()) - p.y;
    if (p.x >= kMoveButton.x && p.x <= kMoveButton.x + kMoveButton.width &&
        fromTop >= kMoveButton.y && fromTop <= kMoveButton.y + kMoveButton.height) {
      running = true;
      currentTime = 0;
    }
  }
  if (!running) return;
  // Tested before this frame's time is added, so braking begins the frame after glideTime is
  // reached.
  if (currentTime >= glideTime) speed -= brakeSpeed;
  currentTime += static_cast<float>(engine().time().deltaTime());
  if (speed > maxSpeed) speed = maxSpeed;
  if (speed <= 0) running = false;
  engine::Vector3 p = transform().position();
  p.z += speed;
  transform().setPosition(p);
  engine::Log::Info("speed " + std::to_string(speed) + " ");
}

}  // namespace ui
