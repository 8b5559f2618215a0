/*
 * Checks two scene camera helpers: one that fits the scene camera to a window derived from the
 * screen's aspect and converts screen points to map and world positions, and one that marks
 * pointer hits and logs the sprite pixel under them. The camera tests build objects with the names
 * the helper searches for, call its static functions, and read the results from state kept per
 * engine. That state has to be filled by AddToSceneCamera before screen points can be converted.
 * The pixel test instead injects mouse events and inspects the target's children and the log after
 * each frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "ui/render/GUIPixelTool.h"
#include "ui/render/RenderBeforeSceneCamera.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using ui::RenderBeforeSceneCamera;

class SceneCameraToolsTest : public testsupport::EngineFixture {
 protected:
  std::shared_ptr<GameObject> Make(const char* name, GameObject* parent = nullptr) {
    return GameObject::Create(engine(), name, parent);
  }
  // A "SceneCamera": orthographic, 5 units half-height, looking along +z from z = -10.
  engine::Camera& SceneCamera() {
    // The member keeps the object reachable after this returns, because tests inspect its
    // components as well as the returned camera.
    sceneCamera_ = Make("SceneCamera");
    sceneCamera_->transform().setLocalPosition({0, 0, -10});
    auto& camera = sceneCamera_->AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;
    return camera;
  }
  // Returns the live state, not a copy: a test can change a setting through it, as the one that
  // sets cam_3d_degree does.
  RenderBeforeSceneCamera::Shared& shared() { return RenderBeforeSceneCamera::shared(engine()); }

  std::shared_ptr<GameObject> sceneCamera_;
};

TEST_F(SceneCameraToolsTest, WindowFollowsTheScreenAspectAndSetsTheSceneCameras) {
  engine::Camera& camera = SceneCamera();
  struct Case {
    int screenWidth, screenHeight;
    // Below an aspect of 1.49 the width is fixed at 960 and the height follows; from 1.49 on the
    // height is fixed at 640 and the width follows. The derived side is cut to a whole number, so
    // 1920x1080 gives 640 x 1.7778 = 1137.8, stored as 1137.
    int windowWidth, windowHeight;
  } cases[] = {
      {1080, 1920, 960, 1706},  // portrait: 960 wide, 960 / 0.5625 = 1706.7 high
      {1024, 768, 960, 720},
      {1480, 1000, 960, 648},   // 1.48, just below the switch
      {1490, 1000, 953, 640},   // 1.49 exactly: 640 high, 640 x 1.49 = 953.6 wide
      {1920, 1080, 1137, 640},
      {2400, 1080, 1422, 640},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(engine().screen().SetResolution(c.screenWidth, c.screenHeight));
    RenderBeforeSceneCamera::AddToSceneCamera(engine());
    const std::string what = std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight);
    EXPECT_EQ(shared().iWindowWidth, c.windowWidth) << what;
    EXPECT_EQ(shared().iWindowHeight, c.windowHeight) << what;
    EXPECT_EQ(shared().sceneCam.get(), &camera) << what;
    // The aspect comes from the truncated window, not from the screen: 1137 / 640 = 1.7766, where
    // 1920 / 1080 would be 1.7778.
    EXPECT_FLOAT_EQ(camera.aspect(), static_cast<float>(c.windowWidth) / c.windowHeight) << what;
    // The projection draws the window's aspect whatever the screen's.
    const Vector3 corner = camera.ViewportToWorldPoint({1, 1, 10});
    EXPECT_NEAR(corner.x, 5.0f * c.windowWidth / c.windowHeight, 1e-4) << what;
  }
  // Called again on the same object: still one component.
  int count = 0;
  for (const auto& component : sceneCamera_->components())
    count += dynamic_cast<RenderBeforeSceneCamera*>(component.get()) != nullptr;
  EXPECT_EQ(count, 1);
}

TEST_F(SceneCameraToolsTest, CamerasAreFoundAmongInactiveObjects) {
  auto first3d = Make("Main3DCamera");
  first3d->AddComponent<engine::Camera>();
  auto hidden = Make("hidden");
  hidden->SetActive(false);
  auto last3d = Make("Main3DCamera", hidden.get());  // the last one in the hierarchy, inactive
  auto& camera3d = last3d->AddComponent<engine::Camera>();
  // This object has no Camera component, so it can be found by its name alone.
  auto camera2d = Make("2DWorldCamera", hidden.get());
  engine::Camera& scene = SceneCamera();
  auto inactiveScene = Make("SceneCamera", hidden.get());  // only active ones are scene cameras
  inactiveScene->AddComponent<engine::Camera>();

  RenderBeforeSceneCamera::AddToSceneCamera(engine());  // finds the 3D camera itself
  EXPECT_EQ(shared().cam3dObj.get(), last3d.get());
  EXPECT_EQ(shared().cam2dObj.get(), camera2d.get());
  EXPECT_EQ(shared().sceneCam.get(), &scene);
  EXPECT_EQ(shared().sceneCameraObj.get(), sceneCamera_.get());
  EXPECT_EQ(inactiveScene->GetComponent<RenderBeforeSceneCamera>(), nullptr);
  auto* self = sceneCamera_->GetComponent<RenderBeforeSceneCamera>();
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->cam.get(), &camera3d);
  EXPECT_EQ(camera3d.clearFlags, engine::Camera::ClearFlags::Depth);  // draws under the scene
  // The 3D camera that was not chosen must keep its clear flags.
  EXPECT_EQ(first3d->GetComponent<engine::Camera>()->clearFlags,
            engine::Camera::ClearFlags::Skybox);

  // With the later 3D camera gone, a new search has to fall back to the first one, and the 2D
  // reference must become null instead of keeping the destroyed object.
  last3d->Destroy();
  camera2d->Destroy();
  Frame();
  RenderBeforeSceneCamera::SetCamera(engine());
  EXPECT_EQ(shared().cam3dObj.get(), first3d.get());
  EXPECT_EQ(shared().cam2dObj.get(), nullptr);
}

TEST_F(SceneCameraToolsTest, ScreenPointsMapTo2DAndOnTo3D) {
  EXPECT_EQ(RenderBeforeSceneCamera::ScreenToMap2DPos(engine(), 10, 10), Vector3{});  // no camera
  // The map is 1/72 of the world, its y seen at 25 degrees.
  const float k = 1.0f / 72;
  const float sin25 = std::sin(25.0f * 3.14159265f / 180);
  // The conversion needs no camera. Here x = 72 / 72 = 1, and the map's y becomes depth: -36 / 72
  // = -0.5, stretched by 1 / sin 25 to -1.1831, while the world's y stays 0.
  const Vector3 p = RenderBeforeSceneCamera::Map2DPosTo3D(engine(), 72, -36);
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.y, 0);
  EXPECT_NEAR(p.z, -0.5f / sin25, 1e-5);
  EXPECT_NEAR(p.z, -1.18310, 1e-4);

  ASSERT_TRUE(engine().screen().SetResolution(1280, 720));
  SceneCamera();
  RenderBeforeSceneCamera::AddToSceneCamera(engine());
  // A 1280x720 screen gives a 1137x640 window, so the screen's right edge maps to 5 x 1137 / 640 =
  // 8.88.
  const float aspect = 1137.0f / 640;
  struct Case {
    float x, y;  // from the top left
    float mapX, mapY;
  } cases[] = {
      {640, 360, 0, 0},
      {640, 0, 0, 5},        // the top edge
      {1280, 720, 5 * aspect, -5},
      {0, 180, -5 * aspect, 2.5f},
  };
  // Screen y runs down and map y runs up: y = 180 is halfway from the centre to the top edge, so
  // it maps to +2.5. ScreenTo3D must equal the two conversions applied one after the other.
  for (const Case& c : cases) {
    const Vector3 map = RenderBeforeSceneCamera::ScreenToMap2DPos(engine(), c.x, c.y);
    EXPECT_NEAR(map.x, c.mapX, 1e-4) << c.x << "," << c.y;
    EXPECT_NEAR(map.y, c.mapY, 1e-4) << c.x << "," << c.y;
    const Vector3 world = RenderBeforeSceneCamera::ScreenTo3D(engine(), c.x, c.y);
    EXPECT_NEAR(world.x, k * c.mapX, 1e-5);
    EXPECT_FLOAT_EQ(world.y, 0);
    EXPECT_NEAR(world.z, k * c.mapY / sin25, 1e-5);
  }
  // The sine is now 1, so the top edge lands at 5 / 72 without any stretch.
  shared().cam_3d_degree = 90;  // looking straight down: the map's y is the world's z
  EXPECT_NEAR(RenderBeforeSceneCamera::ScreenTo3D(engine(), 640, 0).z, 5 * k, 1e-6);
}

// A 4x4 sprite, one texture pixel per world unit, pivot at the bottom left: its left half
// transparent, its right half opaque.
std::shared_ptr<engine::Sprite> HalfOpaqueSprite() {
  // Alpha depends on x alone, so the order in which the rows are stored makes no difference to the
  // tests.
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      px.insert(px.end(), {255, 255, 255, static_cast<std::uint8_t>(x < 2 ? 0 : 255)});
  return engine::Sprite::Create(engine::Texture2D::Create(4, 4, px), {0, 0, 4, 4}, {0, 0}, 1);
}

TEST_F(SceneCameraToolsTest, PixelToolMarksTheHitsAndLogsTheSpritePixel) {
  ASSERT_TRUE(engine().screen().SetResolution(1280, 720));
  auto eye = Make("camera");
  eye->setTag("MainCamera");
  eye->transform().setLocalPosition({0, 0, -10});
  auto& camera = eye->AddComponent<engine::Camera>();
  // The sprite covers (-2, -2)..(2, 2) from its bottom-left pivot.
  auto target = Make("target");
  target->transform().setLocalPosition({-2, -2, 0});
  target->AddComponent<engine::SpriteRenderer>().sprite = HalfOpaqueSprite();
  auto& box = target->AddComponent<engine::BoxCollider>();
  // The box is 0.1 thick around z = 0, which puts its front face at -0.05. Its centre is offset by
  // 2 because the object's origin is the sprite's corner.
  box.setSize({4, 4, 0.1f});
  box.setCenter({2, 2, 0});
  target->AddComponent<ui::GUIPixelTool>();
  auto other = Make("label", target.get());  // any child goes on a release
  Frame();

  testsupport::LogCapture log;
  struct Case {
    const char* what;
    Vector3 at;  // where the pointer is released, in the world
    // Position in the sprite as a fraction of its size: x = 1 gives (1 + 2) / 4 = 0.75, y = -0.5
    // gives 1.5 / 4 = 0.375. These fit the point on the sprite's plane; the hit on the box front
    // would give 0.74875, outside the tolerance.
    float s, t;
    const char* opaque;
  } cases[] = {
      {"opaque half", {1, -0.5f, 0}, 0.75f, 0.375f, "True"},
      {"transparent half", {-1, 0.5f, 0}, 0.25f, 0.625f, "False"},
  };
  for (const Case& c : cases) {
    log.Clear();
    const Vector3 screen = camera.WorldToScreenPoint(c.at);
    engine::InputEvent e;
    e.type = engine::InputEventType::MouseDown;
    e.position = engine::Vector2{screen.x, screen.y};
    input().Inject(e);
    Frame();
    // A press alone changes nothing: the first case still has just the label, the second the four
    // markers left by the first release.
    EXPECT_EQ(target->children().size(), c.what == cases[0].what ? 1u : 4u) << "no release yet";
    e.type = engine::InputEventType::MouseUp;
    input().Inject(e);
    Frame();

    // The hit on the box's front face (z = -0.05, on the ray from the eye), the object's
    // position and the sprite's two corners, all at z = -0.1.
    const float f = 9.95f / 10;
    const std::vector<Vector3> expected = {
        {c.at.x * f, c.at.y * f, -0.1f}, {-2, -2, -0.1f}, {-2, -2, -0.1f}, {2, 2, -0.1f}};
    const auto& children = target->children();
    // The count also proves that a release clears the earlier children, since the second case
    // would otherwise end with eight.
    ASSERT_EQ(children.size(), expected.size()) << c.what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const engine::Transform& marker = children[i]->transform();
      EXPECT_EQ(children[i]->name(), "Sphere");
      EXPECT_NEAR((marker.position() - expected[i]).Magnitude(), 0, 1e-4) << c.what << " " << i;
      EXPECT_FLOAT_EQ(marker.localScale().x, 0.1f);
    }
    EXPECT_TRUE(other->destroyed());

    const auto lines = log.Messages(engine::LogType::Info);
    ASSERT_EQ(lines.size(), 1u) << c.what;
    float s = 0, t = 0;
    char flag[8] = {};
    // The width in %7s leaves room for the terminator in flag.
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "  >>>>  x=%f y=%f   %7s", &s, &t, flag), 3)
        << lines[0];
    EXPECT_NEAR(s, c.s, 1e-4) << c.what;
    EXPECT_NEAR(t, c.t, 1e-4) << c.what;
    EXPECT_STREQ(flag, c.opaque) << c.what;
    // sscanf accepts any run of blanks, so the exact ending is compared here: three spaces, the
    // flag and one space, which is where the 4 comes from.
    EXPECT_EQ(lines[0].substr(lines[0].size() - std::string(c.opaque).size() - 4),
              std::string("   ") + c.opaque + " ");
  }
}

}  // namespace
