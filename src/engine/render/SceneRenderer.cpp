#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/GlyphTextures.h"
#include "engine/render/RenderView.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderView SceneRenderer::ViewOf(const Camera& camera, int targetHeight) {
  const Rect r = camera.pixelRect();
  // Clip space to target pixels, y flipped: the target's origin is its top-left corner.
  Matrix4x4 toPixels;
  toPixels(0, 0) = r.width * 0.5f;
  toPixels(0, 3) = r.x + r.width * 0.5f;
  toPixels(1, 1) = -r.height * 0.5f;
  toPixels(1, 3) = static_cast<float>(targetHeight) - (r.y + r.height * 0.5f);
  RenderView view;
  view.camera = &camera;
  view.worldToCamera = camera.worldToCameraMatrix();
  view.cameraToScreen = toPixels * camera.projectionMatrix();
  view.cullingMask = camera.cullingMask;
  view.orthographic = camera.orthographic;
  view.nearPlane = camera.NearPlane();
  view.farPlane = camera.FarPlane();
  view.pixelsPerUnit =
      camera.orthographic
          ? r.height / (2.0f * camera.orthographicSize)
          : r.height / (2.0f * std::tan(camera.FieldOfView() * MathUtil::kDeg2Rad * 0.5f));
  return view;
}

void SceneRenderer::Render(Engine& engine, Renderer& renderer) {
  const int w = engine.screen().width();
  const int h = engine.screen().height();
  renderer.BeginFrame(w, h);
  engine.Service<GlyphTextures>().BeginFrame();
  renderer.Clear({0, 0, 0, 255});
  std::vector<const Camera*> cameras(Camera::allCameras(engine).begin(),
                                     Camera::allCameras(engine).end());
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (const Camera* camera : cameras) {
    const Rect r = camera->pixelRect();
    // The camera's rectangle in whole target pixels, top-left origin.
    const int x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, w);
    const int x1 = std::clamp(static_cast<int>(std::lround(r.xMax())), 0, w);
    const int y0 = std::clamp(static_cast<int>(std::lround(h - r.yMax())), 0, h);
    const int y1 = std::clamp(static_cast<int>(std::lround(h - r.y)), 0, h);
    if (x1 <= x0 || y1 <= y0) continue;
    renderer.SetClip({x0, y0, x1 - x0, y1 - y0});
    if (camera->clearFlags == Camera::ClearFlags::Skybox ||
        camera->clearFlags == Camera::ClearFlags::SolidColor) {
      Color32 c = Color32::FromColor(camera->backgroundColor);
      c.a = 255;
      renderer.Clear(c);
    }
    const RenderView view = ViewOf(*camera, h);
    list_.Clear();
    for (Drawable* d : Drawable::All(engine)) d->CollectDraws(view, list_);
    list_.Submit(renderer);
  }
}

}  // namespace engine
