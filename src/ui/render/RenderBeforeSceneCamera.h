#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace ui {

// Ties the 2D scene camera ("SceneCamera") to the 3D camera ("Main3DCamera") drawn before it,
// and maps screen points to the 2D map and on to the 3D world, whose ground is seen at
// `cam_3d_degree` and is `cam_2d_to_3d_scale` times the size of the map.
class RenderBeforeSceneCamera : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "RenderBeforeSceneCamera";

  engine::Ref<engine::Camera> cam;  // the camera of "Main3DCamera"
  std::shared_ptr<engine::Material> mat;

  // What the helpers share, one per engine.
  struct Shared {
    float cam_2d_to_3d_scale = 1.0f / 72;
    float cam_3d_rad = 0;
    float cam_3d_degree = 25;
    int iWindowWidth = 0;
    int iWindowHeight = 0;
    engine::Ref<engine::GameObject> cam3dObj;  // the last "Main3DCamera"
    engine::Ref<engine::GameObject> cam2dObj;  // the last "2DWorldCamera"
    engine::Ref<engine::Camera> sceneCam;
    engine::Ref<engine::GameObject> mRootPlayer;
    engine::Ref<engine::GameObject> sceneCameraObj;
  };
  static Shared& shared(engine::Engine& engine);

  struct WindowSize {
    int width;
    int height;
  };
  // The window for a screen of the aspect (width over height): 960 wide below 1.49, else 640
  // high, the other side in proportion, rounded down.
  static WindowSize WindowSizeFor(double aspect);

  // Remembers the last objects named "Main3DCamera" and "2DWorldCamera", inactive ones included.
  static void SetCamera(engine::Engine& engine);
  // Every active "SceneCamera" gets this component, whose `cam` becomes the 3D camera (found
  // first when none is remembered), cleared to depth only so that it draws under the scene;
  // its camera becomes the scene camera. The window size follows the screen, and the scene
  // camera's aspect the window's.
  static void AddToSceneCamera(engine::Engine& engine);
  // The scene camera's world point at a screen point given from the top left; zero without a
  // scene camera.
  static engine::Vector3 ScreenToMap2DPos(engine::Engine& engine, float x, float y);
  // (s x, 0, s y / sin(cam_3d_degree degrees)) with s = cam_2d_to_3d_scale.
  static engine::Vector3 Map2DPosTo3D(engine::Engine& engine, float x, float y);
  static engine::Vector3 ScreenTo3D(engine::Engine& engine, float x, float y);
};

}  // namespace ui
