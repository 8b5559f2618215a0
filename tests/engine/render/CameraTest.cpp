/*
 * Checks a camera's conversions between world, viewport and screen points, its rays and matrices,
 * and which camera is picked as the main one. The fixture sets the screen size first; tests then
 * put cameras on new objects, change their public fields and query them. The expected numbers are
 * worked out by hand from the 200 x 100 screen, with screen y pointing up and z of a projected
 * point being its distance ahead of the camera in world units.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../math/MathTestUtil.h"
#include "EngineFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
  EXPECT_TRUE(engine::ApproxEqual(actual, expected, eps))
      << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), want (" << expected.x
      << ", " << expected.y << ", " << expected.z << ")";
}

class CameraTest : public testsupport::EngineFixture {
 protected:
  // The expected pixels depend on this size: an undivided screen has aspect 2 and its centre at
  // (100, 50).
  CameraTest() { engine().screen().SetResolution(200, 100); }

  // The reference is used after the local handle is gone, so the engine has to keep the created
  // object alive.
  Camera& MakeCamera(Vector3 position = {}, Quaternion rotation = {}, const char* name = "cam") {
    auto go = GameObject::Create(engine(), name);
    go->transform().setLocalPosition(position);
    go->transform().setLocalRotation(rotation);
    return go->AddComponent<Camera>();
  }
};

// Perspective, fov 90, aspect 2, near 1: the half-height at distance d is d.
TEST_F(CameraTest, PerspectiveRaysThroughScreenPoints) {
  Camera& cam = MakeCamera();
  cam.fieldOfView = 90;
  cam.nearClipPlane = 1;
  struct Case {
    Vector3 screen;
    Vector3 origin;
    Vector3 direction;
  } cases[] = {
      {{100, 50, 0}, {0, 0, 1}, {0, 0, 1}},
      {{200, 100, 0}, {2, 1, 1}, Vector3{2, 1, 1}.Normalized()},
      {{0, 50, 0}, {-2, 0, 1}, Vector3{-2, 0, 1}.Normalized()},
  };
  // Rays start on the near plane, not at the camera. Pixel (200, 100) is the top right corner,
  // where half-width 2 and half-height 1 at distance 1 give the origin (2, 1, 1).
  for (const Case& c : cases) {
    const engine::Ray ray = cam.ScreenPointToRay(c.screen);
    ExpectNear(ray.origin(), c.origin);
    ExpectNear(ray.direction(), c.direction);
  }
}

TEST_F(CameraTest, PerspectiveProjectionOfKnownPoints) {
  Camera& cam = MakeCamera();
  cam.fieldOfView = 90;
  // At depth 4 the view is 8 to each side and 4 up and down, so x = 2/8 and y = 1/4 are both 0.25
  // from the centre, and (0.25 + 1) / 2 = 0.625.
  ExpectNear(cam.WorldToViewportPoint({2, 1, 4}), {0.625f, 0.625f, 4});
  ExpectNear(cam.WorldToScreenPoint({2, 1, 4}), {125, 62.5f, 4});
  ExpectNear(cam.ScreenToWorldPoint({125, 62.5f, 4}), {2, 1, 4});
  ExpectNear(cam.ViewportToWorldPoint({1, 0, 3}), {6, -3, 3});
}

TEST_F(CameraTest, TurnedCameraLooksAlongItsOwnForward) {
  // A yaw of 90 degrees turns forward from +z to +x, so a point 5 units along x is straight ahead.
  Camera& cam = MakeCamera({0, 0, -10}, Quaternion::Euler(0, 90, 0));
  ExpectNear(cam.WorldToViewportPoint({5, 0, -10}), {0.5f, 0.5f, 5});
  ExpectNear(cam.ScreenPointToRay({100, 50, 0}).direction(), {1, 0, 0});
  // Camera space looks along +z, without the flipped z of OpenGL view matrices.
  ExpectNear(cam.worldToCameraMatrix().MultiplyVector({1, 0, 0}), {0, 0, 1});
  ExpectNear(cam.cameraToWorldMatrix().MultiplyVector({0, 0, 1}), {1, 0, 0});
  ExpectNear(cam.worldToCameraMatrix().MultiplyPoint3x4({0, 0, -10}), {0, 0, 0});
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
  Camera& cam = MakeCamera({0, 0, -10});
  cam.orthographic = true;
  cam.orthographicSize = 5;
  cam.nearClipPlane = 0.5f;
  const engine::Ray corner = cam.ScreenPointToRay({0, 0, 0});
  // Half-height 5 and aspect 2 make the half-width 10, and the near plane lies at -10 + 0.5 =
  // -9.5.
  ExpectNear(corner.origin(), {-10, -5, -9.5f});
  ExpectNear(corner.direction(), {0, 0, 1});
  ExpectNear(cam.WorldToScreenPoint({5, 2.5f, 0}), {150, 75, 10});
  ExpectNear(cam.ScreenToWorldPoint({150, 75, 10}), {5, 2.5f, 0});
  // The projection matrix maps the same point to the same clip coordinates.
  const Vector3 ndc = cam.projectionMatrix().MultiplyPoint(
      cam.worldToCameraMatrix().MultiplyPoint3x4({5, 2.5f, 0}));
  EXPECT_NEAR(ndc.x, 0.5f, 1e-5f);
  EXPECT_NEAR(ndc.y, 0.5f, 1e-5f);
}

TEST_F(CameraTest, PixelRectLimitsTheView) {
  Camera& cam = MakeCamera();
  cam.rect = {0.5f, 0, 0.5f, 1};
  const engine::Rect px = cam.pixelRect();
  EXPECT_EQ(px, (engine::Rect{100, 0, 100, 100}));
  EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
  // Screen points stay in whole-screen pixels, so the centre of this right-half view is x = 150,
  // not 50.
  ExpectNear(cam.ScreenPointToRay({150, 50, 0}).direction(), {0, 0, 1});
  ExpectNear(cam.WorldToScreenPoint({0, 0, 5}), {150, 50, 5});
  cam.setPixelRect({0, 0, 50, 100});
  // Setting pixels rewrites the normalised rectangle: 50 / 200 = 0.25.
  EXPECT_EQ(cam.rect, (engine::Rect{0, 0, 0.25f, 1}));
}

TEST_F(CameraTest, DegenerateSettingsStayUsable) {
  Camera& cam = MakeCamera();
  // A zero field of view has a zero tangent to divide by, and the far plane lies behind the near
  // one. Only finite results and a straight centre ray are required, not particular substitute
  // values.
  cam.nearClipPlane = 0;
  cam.farClipPlane = -5;
  cam.fieldOfView = 0;
  const engine::Ray ray = cam.ScreenPointToRay({100, 50, 0});
  EXPECT_TRUE(std::isfinite(ray.origin().z));
  ExpectNear(ray.direction(), {0, 0, 1});
  const Vector3 p = cam.WorldToViewportPoint({0, 0, 3});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedOne) {
  EXPECT_EQ(Camera::main(engine()), nullptr);
  Camera& plain = MakeCamera({}, {}, "plain");
  Camera& first = MakeCamera({}, {}, "first");
  Camera& second = MakeCamera({}, {}, "second");
  first.gameObject().setTag("MainCamera");
  second.gameObject().setTag("MainCamera");
  EXPECT_EQ(Camera::main(engine()), &first);
  first.setEnabled(false);
  EXPECT_EQ(Camera::main(engine()), &second);
  // Deactivating the object must rule its camera out just as disabling the component does.
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(engine()), nullptr);
  first.setEnabled(true);  // enabled again: now last in enable order, still the only tagged one
  EXPECT_EQ(Camera::main(engine()), &first);
  EXPECT_EQ(Camera::allCameras(engine()).size(), 2u);
  plain.gameObject().Destroy();
  // No frame runs in between, so Destroy must take the camera off the list at once.
  EXPECT_EQ(Camera::allCameras(engine()).size(), 1u);
}

}  // namespace
