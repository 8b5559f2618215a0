/*
 * Converts points between world, viewport and screen space, builds the camera's matrices and keeps
 * an engine-wide list of enabled cameras. Screen conversions go through viewport space, where x
 * and y run from 0 to 1 across pixelRect and z is the depth along the camera's own z axis.
 * NearPlane, FarPlane and FieldOfView bound the raw fields before the projection uses them.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

struct CameraList {
  std::vector<Camera*> cameras;
};

}  // namespace

// The list is in enabling order, so among several tagged cameras the one enabled earliest wins;
// null when none is tagged.
Camera* Camera::main(Engine& engine) {
  for (Camera* c : allCameras(engine))
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras(Engine& engine) {
  return engine.Service<CameraList>().cameras;
}

void Camera::OnEnable() {
  auto& list = engine().Service<CameraList>().cameras;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

// The list holds plain pointers, so a camera has to leave it before it is destroyed.
void Camera::OnDisable() {
  std::erase(engine().Service<CameraList>().cameras, this);
}

Rect Camera::pixelRect() const {
  const Screen& s = engine().screen();
  const float w = static_cast<float>(targetTexture ? targetTexture->width() : s.width());
  const float h = static_cast<float>(targetTexture ? targetTexture->height() : s.height());
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

void Camera::setPixelRect(const Rect& pixels) {
  const Screen& s = engine().screen();
  const float w = static_cast<float>(targetTexture ? targetTexture->width() : s.width());
  const float h = static_cast<float>(targetTexture ? targetTexture->height() : s.height());
  rect = {pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h};
}

// A value given to setAspect wins; otherwise the ratio follows the current pixelRect, or is 1 when
// that is empty.
float Camera::aspect() const {
  if (aspect_ > 0.0f) return aspect_;
  const Rect r = pixelRect();
  return r.width > 0.0f && r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::setAspect(float value) {
  if (std::isfinite(value) && value > 0.0f) aspect_ = value;
}

// A perspective projection needs a near plane in front of the eye; an orthographic one may take
// zero or negative distances.
float Camera::NearPlane() const {
  if (orthographic) return nearClipPlane;
  return nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
}

// Equal or reversed planes would leave the projection no depth range.
float Camera::FarPlane() const {
  const float n = NearPlane();
  return farClipPlane > n + 1e-4f ? farClipPlane : n + 1e-4f;
}

float Camera::FieldOfView() const {
  return std::clamp(fieldOfView, 1e-3f, 179.0f);
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize;
    const float w = h * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, NearPlane(), FarPlane());
  }
  return Matrix4x4::Perspective(FieldOfView(), aspect(), NearPlane(), FarPlane());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::One);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return cameraToWorldMatrix().Inverse();
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  const float nx = 2.0f * v.x - 1.0f;
  const float ny = 2.0f * v.y - 1.0f;
  // Half the view's height at depth v.z. With a 90 degree field of view and depth 10 it is 10, so
  // at aspect 2 the viewport point (1, 0.5) lies 20 to the right and level with the camera.
  const float halfHeight =
      orthographic ? orthographicSize : v.z * std::tan(FieldOfView() * MathUtil::kDeg2Rad * 0.5f);
  const Vector3 view{nx * halfHeight * aspect(), ny * halfHeight, v.z};
  return transform().position() + transform().rotation() * view;
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
  const Vector3 origin = ViewportToWorldPoint({v.x, v.y, NearPlane()});
  if (orthographic) return Ray(origin, transform().rotation() * Vector3::Forward);
  // Perspective rays fan out from the camera's position but start on the near plane.
  return Ray(origin, origin - transform().position());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  const Vector3 ndc = projectionMatrix().MultiplyPoint(view);
  // Returning view depth instead of projected depth lets ViewportToWorldPoint reverse the
  // conversion.
  return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  const Rect r = pixelRect();
  // An empty rectangle gives 0 instead of a division by zero.
  return {r.width != 0.0f ? (s.x - r.x) / r.width : 0.0f,
          r.height != 0.0f ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
