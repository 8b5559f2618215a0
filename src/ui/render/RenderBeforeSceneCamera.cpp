/*
 * Sets up the scene camera together with the 3D camera and converts screen positions to the 2D map
 * and on to the 3D ground. AddToSceneCamera fills the shared state, with SetCamera finding objects
 * by name, and the conversions read that state. While no scene camera is known, ScreenToMap2DPos
 * gives a default vector.
 */
#include "ui/render/RenderBeforeSceneCamera.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"

namespace ui {
namespace {

void CollectSceneObjects(engine::GameObject& object, std::vector<engine::GameObject*>& out) {
  out.push_back(&object);
  for (const auto& child : object.children())
    if (!child->destroyed()) CollectSceneObjects(*child, out);
}

// Every object of the loaded scenes, inactive ones included, in hierarchy order.
std::vector<engine::GameObject*> AllSceneObjects(engine::Engine& engine) {
  std::vector<engine::GameObject*> out;
  engine.scenes().ForEachRoot([&](engine::GameObject& root) { CollectSceneObjects(root, out); });
  return out;
}

}  // namespace

RenderBeforeSceneCamera::Shared& RenderBeforeSceneCamera::shared(engine::Engine& engine) {
  return engine.Service<Shared>();
}

RenderBeforeSceneCamera::WindowSize RenderBeforeSceneCamera::WindowSizeFor(double aspect) {
  // An aspect of 4:3, about 1.33, gives 960x720; 16:9 gives 1137x640, the fraction being cut off.
  if (aspect < 1.49) return {960, static_cast<int>(std::floor(960 / aspect))};
  return {static_cast<int>(std::floor(640 * aspect)), 640};
}

void RenderBeforeSceneCamera::SetCamera(engine::Engine& engine) {
  Shared& s = shared(engine);
  engine::GameObject* cam3d = nullptr;
  engine::GameObject* cam2d = nullptr;
  // The walk goes on after a match, so the last object of a name wins; a name not found clears its
  // stored reference.
  for (engine::GameObject* go : AllSceneObjects(engine)) {
    if (go->name() == "Main3DCamera") cam3d = go;
    if (go->name() == "2DWorldCamera") cam2d = go;
  }
  s.cam3dObj = cam3d;
  s.cam2dObj = cam2d;
}

void RenderBeforeSceneCamera::AddToSceneCamera(engine::Engine& engine) {
  Shared& s = shared(engine);
  // The search walks every scene object, so it runs only while no 3D camera object is held.
  if (!s.cam3dObj) SetCamera(engine);
  for (engine::GameObject* go : AllSceneObjects(engine)) {
    if (go->name() != "SceneCamera" || !go->activeInHierarchy()) continue;
    s.sceneCameraObj = go;
    auto* self = go->GetComponent<RenderBeforeSceneCamera>();
    if (self == nullptr) self = &go->AddComponent<RenderBeforeSceneCamera>();
    s.sceneCam = go->GetComponent<engine::Camera>();
    engine::GameObject* cam3d = s.cam3dObj.get();
    self->cam = cam3d != nullptr ? cam3d->GetComponent<engine::Camera>() : nullptr;
    // Clearing only depth keeps the colours already drawn, so this camera's picture goes over
    // them.
    if (engine::Camera* c = self->cam.get()) c->clearFlags = engine::Camera::ClearFlags::Depth;
  }
  const engine::Screen& screen = engine.screen();
  if (screen.width() <= 0 || screen.height() <= 0) return;
  const WindowSize window = WindowSizeFor(static_cast<double>(screen.width()) / screen.height());
  s.iWindowWidth = window.width;
  s.iWindowHeight = window.height;
  if (engine::Camera* scene = s.sceneCam.get())
    scene->setAspect(static_cast<float>(window.width) / static_cast<float>(window.height));
}

engine::Vector3 RenderBeforeSceneCamera::ScreenToMap2DPos(engine::Engine& engine, float x,
                                                          float y) {
  const engine::Camera* scene = shared(engine).sceneCam.get();
  if (scene == nullptr) return {};
  // y comes in counted from the top, while the camera counts from the bottom: in a view 640 high,
  // 100 becomes 540.
  return scene->ScreenToWorldPoint({x, scene->pixelRect().height - y, 0});
}

engine::Vector3 RenderBeforeSceneCamera::Map2DPosTo3D(engine::Engine& engine, float x, float y) {
  const Shared& s = shared(engine);
  const float k = s.cam_2d_to_3d_scale;
  // Map y becomes ground depth z, and dividing by the sine undoes the foreshortening of a tilted
  // view. At 30 degrees and a scale of 1, y = 2 gives z = 4. The angle's sine must not be zero.
  return {k * x, 0, k * y / std::sin(s.cam_3d_degree * engine::MathUtil::kDeg2Rad)};
}

engine::Vector3 RenderBeforeSceneCamera::ScreenTo3D(engine::Engine& engine, float x, float y) {
  const engine::Vector3 map = ScreenToMap2DPos(engine, x, y);
  return Map2DPosTo3D(engine, map.x, map.y);
}

}  // namespace ui
