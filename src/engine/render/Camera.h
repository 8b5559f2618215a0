#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderTexture;

// A view into the world from its object's position and rotation, looking along its +z. Viewport
// coordinates run 0..1 across the camera's rectangle of the screen; screen coordinates are pixels
// with the origin bottom-left. The z of a viewport or screen point is the distance in front of
// the camera.
class Camera : public Component {
 public:
  static constexpr std::string_view kTypeName = "Camera";

  // What the camera does to its rectangle before drawing: Skybox and SolidColor fill it with the
  // background colour (there is no sky here), Depth and Nothing keep what earlier cameras drew.
  enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

  bool orthographic = false;
  float fieldOfView = 60;      // vertical, degrees
  float orthographicSize = 5;  // half the view height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;  // cameras with a greater depth draw later, on top
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  Rect rect{0, 0, 1, 1};  // the part of the screen it draws to, in screen fractions
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.192f, 0.302f, 0.475f, 0};
  // Where the camera draws: none for the screen, else this texture (whose size then stands for
  // the screen's in the pixel rectangle, projections and conversions). Targets are drawn before
  // the screen, so that the screen's cameras show this frame's pictures.
  std::shared_ptr<RenderTexture> targetTexture;

  // The first enabled camera (in enable order) whose object is tagged "MainCamera".
  static Camera* main(Engine& engine);
  // Enabled cameras in active objects, in the order they were enabled.
  static const std::vector<Camera*>& allCameras(Engine& engine);

  Rect pixelRect() const;
  void setPixelRect(const Rect& pixels);
  // Width over height of the pixel rectangle (1 for an empty one), unless set.
  float aspect() const;
  // Fixes the aspect the projection uses, whatever the pixel rectangle; a value that is not
  // positive and finite is ignored. ResetAspect goes back to the pixel rectangle's.
  void setAspect(float value);
  void ResetAspect() { aspect_ = 0; }

  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;

  // Clip planes and field of view made usable: near > 0 for perspective, far beyond near.
  float NearPlane() const;
  float FarPlane() const;
  float FieldOfView() const;

  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float aspect_ = 0;  // 0: the pixel rectangle's
};

}  // namespace engine
