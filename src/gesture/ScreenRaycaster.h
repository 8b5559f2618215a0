#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class GameObject;
class Sprite;
}  // namespace engine

namespace gesture {

// The shared screen ray tester of the gesture layer: which object lies under a screen point.
// Its cameras are tried highest depth first (disabled ones and those of inactive objects are
// skipped) and the first hit wins. Per camera:
//   1. with `UsePhysics2D` and an orthographic camera: the 2D shape at the ray's origin;
//   2. with a positive `RayThickness`: a sphere cast of half that radius;
//   3. a camera that draws layer 5 only is a UI camera: the widget hit test of the toolkit on
//      that layer, within 1000 units;
//   4. any other: of all hits within 1000 units on the camera's layers, those not on a
//      transparent sprite pixel (alpha 0.5 or less), the nearest to the camera.
// Triggers count; the layers of `IgnoreLayerMask` never do (in 1 and 2).
class ScreenRaycaster : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ScreenRaycaster";
  static constexpr std::uint32_t kUILayerMask = 1u << 5;
  static constexpr float kMaxDistance = 1000;

  struct Hit {
    engine::GameObject* object = nullptr;
    engine::Vector3 point;
  };

  bool UsePhysics2D = true;
  float RayThickness = 0;
  std::uint32_t IgnoreLayerMask = 0;

  // The one instance: found in the loaded scenes, or made on a surviving object named
  // "ScreenRaycaster".
  static ScreenRaycaster& Shared(engine::Engine& engine);

  // Adds a camera (once), drops destroyed ones, and keeps the list highest depth first.
  void AddCamera(engine::Camera& camera);
  std::vector<engine::Camera*> cameras() const;

  std::optional<Hit> Raycast(engine::Vector2 screenPoint) const;
  // One camera's rules.
  std::optional<Hit> Raycast(const engine::Camera& camera, engine::Vector2 screenPoint) const;

  // Whether a hit on an object with a sprite renderer lies on an opaque pixel (alpha above 0.5);
  // true for objects that show no sprite.
  static bool OpaqueAt(const engine::Camera& camera, engine::GameObject& object,
                       const engine::Vector3& worldPoint);
  // Where a world point falls on the sprite shown at the object, as that test reads it: the
  // point's place in the sprite's rectangle (object position ± half its size × the object's
  // scale, seen by the camera), moved by the pivot's offset from the centre; 0..1 inside.
  static engine::Vector2 SpriteCoordinate(const engine::Camera& camera, engine::GameObject& object,
                                          const engine::Sprite& sprite,
                                          const engine::Vector3& worldPoint);

 private:
  std::vector<engine::Ref<engine::Camera>> cameras_;
};

}  // namespace gesture
