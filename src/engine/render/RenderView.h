#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class GameObject;

// One camera's view of the world for a frame: projects world points to target pixels (origin
// top-left) and tells which layers it draws.
struct RenderView {
  const Camera* camera = nullptr;
  Matrix4x4 worldToCamera;
  Matrix4x4 cameraToScreen;  // projection, then the camera's pixel rectangle
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  bool orthographic = true;
  float nearPlane = 0.3f;
  float farPlane = 1000;
  float pixelsPerUnit = 1;  // orthographic: target pixels per world unit; perspective: at 1 unit

  bool Sees(const GameObject& object) const;
  // Distance in front of the camera (camera-space z).
  float Distance(const Vector3& world) const { return worldToCamera.MultiplyPoint3x4(world).z; }
  // Target pixels of a camera-space point; false when it lies outside the near and far planes.
  bool CameraToPixels(const Vector3& cameraSpace, float& x, float& y) const {
    if (cameraSpace.z < nearPlane || cameraSpace.z > farPlane) return false;
    const Vector3 p = cameraToScreen.MultiplyPoint(cameraSpace);
    // On a 1/64 pixel grid: edges that meet on a pixel line (slices, tiles) meet exactly, where
    // rounding noise could otherwise open a gap of a pixel between them.
    x = std::round(p.x * 64.0f) / 64.0f;
    y = std::round(p.y * 64.0f) / 64.0f;
    return true;
  }
  // Target pixels that one world unit spans at the distance.
  float PixelsPerUnitAt(float distance) const {
    return orthographic ? pixelsPerUnit : pixelsPerUnit / distance;
  }
};

}  // namespace engine
