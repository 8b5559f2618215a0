/*
 * Derives the object's scale from its distance to a camera, looking up the main one while none is
 * set.
 */
#include "ui/render/Common3DUIScale.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace ui {

void Common3DUIScale::LateUpdate() {
  if (!targetCamera) {
    if (engine::Camera* main = engine::Camera::main(engine())) targetCamera = &main->transform();
  }
  const engine::Transform* camera = targetCamera.get();
  if (!updateScale || camera == nullptr || unitDistance == 0) return;
  const float d = engine::Vector3::Distance(transform().position(), camera->position());
  // With the default values a distance of 1200 gives 0.2, and below 420 the minimum of 0.07 holds.
  const float s = std::max(minScale, d / unitDistance * unitScale);
  transform().setLocalScale({s, s, s});
}

}  // namespace ui
