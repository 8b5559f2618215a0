/*
 * Counts currentTime down from totalTime and uses the ratio of the two to scale the random offsets
 * added to the camera.
 */
#include "ui/CommonShakeEffect.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace ui {

float CommonShakeEffect::Offset(float limit) {
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  return unit(random_) * limit;
}

void CommonShakeEffect::LateUpdate() {
  // Before Play both times are 0, so an idle effect ends here too.
  if (!(currentTime > 0 && totalTime > 0)) {
    Stop();
    return;
  }
  // With totalTime 2 and 0.5 seconds left, f is 0.25, so an axis whose shakeDir is 4 moves by at
  // most 1 this frame.
  const float f = currentTime / totalTime;
  if (engine::Camera* camera = engine::Camera::main(engine())) {
    engine::Transform& t = camera->transform();
    t.setPosition(t.position() + engine::Vector3{Offset(f * std::fabs(shakeDir.x)),
                                                 Offset(f * std::fabs(shakeDir.y)),
                                                 Offset(f * std::fabs(shakeDir.z))});
  }
  currentTime -= static_cast<float>(engine().time().deltaTime());
}

}  // namespace ui
