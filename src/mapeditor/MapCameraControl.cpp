/*
 * Applies one frame of input to the camera in a fixed order: zoom, keys, drag. A running drag sets
 * the position from its anchors and so overrides a key move of the same frame; both use the view
 * size the zoom has just set.
 */
#include "mapeditor/MapCameraControl.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace mapeditor {

void MapCameraControl::Update(const engine::Input& input, engine::Camera& camera,
                              float zoomFactor, bool keysMove, float screenHeight,
                              engine::Vector3& posMouse, engine::Vector3& posCamera) {
  using engine::KeyCode;
  const float wheel = input.mouseScrollDelta();
  if (wheel != 0) {
    camera.orthographicSize =
        std::clamp(camera.orthographicSize + kWheelStep * wheel, kMinViewSize, kMaxViewSize);
  }
  engine::Transform& transform = camera.transform();
  if (keysMove) {
    // With zoomFactor 1 and a view size of 12 the step is 2 units; scaling by the size keeps the
    // movement on the screen even at different zooms.
    const float step = zoomFactor * camera.orthographicSize / 6;
    engine::Vector3 move;
    if (input.GetKey(KeyCode::S)) {
      move.y = -step;
    } else if (input.GetKey(KeyCode::W)) {
      move.y = step;
    }
    if (input.GetKey(KeyCode::D)) {
      move.x = step;
    } else if (input.GetKey(KeyCode::A)) {
      move.x = -step;
    }
    if (move.x != 0 || move.y != 0) transform.setPosition(transform.position() + move);
  }
  const engine::Vector2 mouse = input.mousePosition();
  if (input.GetMouseButtonDown(kMiddleButton)) {
    posMouse = {mouse.x, mouse.y, 0};
    posCamera = transform.position();
  } else if (input.GetMouseButton(kMiddleButton) && screenHeight > 0) {
    // The orthographic size is half the view's height: size 5 on 1000 pixels gives 0.01 units a
    // pixel.
    const float unitsPerPixel = 2 * camera.orthographicSize / screenHeight;
    // Anchor minus pointer: the camera moves against the pointer, which makes the map follow it.
    const engine::Vector3 moved{posMouse.x - mouse.x, posMouse.y - mouse.y, 0};
    transform.setPosition(posCamera + moved * unitsPerPixel);
  }
}

}  // namespace mapeditor
