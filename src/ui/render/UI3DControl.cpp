/*
 * Copies the camera's rotation and sets a scale from its distance, once the frame's updates are
 * done.
 */
#include "ui/render/UI3DControl.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ui {

void UI3DControl::LateUpdate() {
  if (!_targetCamera) _targetCamera = engine::Camera::main(engine());
  const engine::Camera* camera = _targetCamera.get();
  if (camera == nullptr) return;
  const engine::Transform& eye = camera->transform();
  if (_faceToCamera) transform().setRotation(eye.rotation());
  if (_keepScale) {
    // The camera's distance to the plane through the object facing back at it.
    const engine::Vector3 forward = eye.rotation() * engine::Vector3::Forward;
    const float d = engine::Vector3::Dot(forward, transform().position() - eye.position());
    // With the defaults a depth of 50 gives 5, and one of 150 is held at 10; behind the camera the
    // depth is negative and _minScale applies.
    const float s = std::min(_maxScale, std::max(_minScale, d * _scale));
    transform().setLocalScale({s, s, s});
  }
}

}  // namespace ui
