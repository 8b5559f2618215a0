#pragma once

namespace engine {
class Camera;
class Input;
struct Vector3;
}  // namespace engine

namespace mapeditor {

// The editor camera's per-frame input: the wheel zooms (the view size changes by -0.6 per wheel
// step and stays within 1 to 80), held W, A, S, D move it by zoomFactor x view size / 6 a frame
// (S wins over W, D over A), and the held middle mouse button drags the map along with the
// pointer from where it went down (the anchors are remembered in `posMouse` and `posCamera`).
class MapCameraControl {
 public:
  static constexpr float kMinViewSize = 1;
  static constexpr float kMaxViewSize = 80;
  static constexpr float kWheelStep = -0.6f;
  static constexpr int kMiddleButton = 2;

  static void Update(const engine::Input& input, engine::Camera& camera, float zoomFactor,
                     bool keysMove, float screenHeight, engine::Vector3& posMouse,
                     engine::Vector3& posCamera);
};

}  // namespace mapeditor
