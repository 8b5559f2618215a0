/*
 * Draws one frame in two passes over the same depth-sorted camera list. Cameras with a target
 * texture draw into an off-screen renderer kept per size, and the pixels are read back into the
 * texture; the screen cameras follow, so what they sample is this frame's picture. Both passes go
 * through DrawCamera, which clears, collects and submits the drawables, then runs image effects on
 * a copy of the pixels and draws the result back. The draw list, the read-back image and the
 * effect texture are shared by the cameras, so they must be drawn one at a time.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderView.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Off-screen targets of a size no camera drew into for this many frames are let go.
constexpr std::uint64_t kOffscreenIdleFrames = 60;

// The image effects on the camera's object, in component order.
std::vector<ImageEffect*> EffectsOf(const Camera& camera) {
  std::vector<ImageEffect*> effects;
  for (const auto& c : camera.gameObject().components()) {
    if (c->destroyed() || !c->enabled()) continue;
    if (auto* e = dynamic_cast<ImageEffect*>(c.get())) effects.push_back(e);
  }
  return effects;
}

// The rows of `image` from `rect` (top-left origin) as a texture's rows (bottom row first).
std::vector<std::uint8_t> FlippedRows(const Image& image, const PixelRect& rect) {
  // No bounds are checked here: the caller passes a rectangle that lies inside the image. With a
  // height of 3, source row 0 lands in output row 2 and row 2 in row 0.
  const std::size_t row = static_cast<std::size_t>(rect.width) * 4;
  std::vector<std::uint8_t> out(row * static_cast<std::size_t>(rect.height));
  for (int y = 0; y < rect.height; ++y) {
    const std::uint8_t* from =
        image.rgba.data() +
        ((static_cast<std::size_t>(rect.y + y) * image.width) + rect.x) * 4;
    std::memcpy(out.data() + static_cast<std::size_t>(rect.height - 1 - y) * row, from, row);
  }
  return out;
}

// The camera's rectangle in whole target pixels, top-left origin.
PixelRect TargetPixels(const Camera& camera, int w, int h) {
  // The camera's rectangle has y up from the bottom, so its top edge (yMax) gives the smaller y.
  // Edges are rounded, not sizes, so cameras that share an edge neither overlap nor leave a gap:
  // on a target 101 high split at 50.5, the upper one covers rows 0 to 51 and the lower one 51 to
  // 101.
  const Rect r = camera.pixelRect();
  const int x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, w);
  const int x1 = std::clamp(static_cast<int>(std::lround(r.xMax())), 0, w);
  const int y0 = std::clamp(static_cast<int>(std::lround(h - r.yMax())), 0, h);
  const int y1 = std::clamp(static_cast<int>(std::lround(h - r.y)), 0, h);
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// With other clear flags the camera draws over what earlier cameras left.
bool ClearsColour(const Camera& camera) {
  return camera.clearFlags == Camera::ClearFlags::Skybox ||
         camera.clearFlags == Camera::ClearFlags::SolidColor;
}

// Whether the camera, drawn first into a target of the size, replaces all of it with its clear:
// the target then needs no clearing of its own.
bool ClearsAll(const Camera* camera, int w, int h) {
  return camera != nullptr && ClearsColour(*camera) &&
         TargetPixels(*camera, w, h) == PixelRect{0, 0, w, h};
}

}  // namespace

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

RenderView SceneRenderer::ViewOf(const Camera& camera, int targetHeight) {
  const Rect r = camera.pixelRect();
  // Clip space to target pixels, y flipped: the target's origin is its top-left corner.
  Matrix4x4 toPixels;
  // Maps -1..1 onto the rectangle: with x = 10 and width = 200, -1 gives 10 and 1 gives 210. The
  // negative y scale puts clip y = 1 at the top edge.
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
  // The orthographic size is half the view's height: 600 pixels at size 5 give 60 pixels per unit.
  // In perspective this is the value at distance 1 (600 pixels at 90 degrees give 300), which
  // PixelsPerUnitAt divides by the distance.
  view.pixelsPerUnit =
      camera.orthographic
          ? r.height / (2.0f * camera.orthographicSize)
          : r.height / (2.0f * std::tan(camera.FieldOfView() * MathUtil::kDeg2Rad * 0.5f));
  return view;
}

Renderer* SceneRenderer::OffscreenFor(Renderer& screen, int width, int height) {
  // Cameras with targets of equal size get the same renderer, even within a frame, so each one's
  // pixels must be read back before the next begins.
  for (Offscreen& o : offscreens_) {
    if (o.width == width && o.height == height) {
      o.lastFrame = frame_;
      return o.renderer.get();
    }
  }
  std::unique_ptr<Renderer> r = screen.CreateOffscreen(width, height);
  // A failure isn't remembered: creation is tried again for the next camera that asks.
  if (!r) return nullptr;
  offscreens_.push_back({width, height, std::move(r), frame_});
  return offscreens_.back().renderer.get();
}

void SceneRenderer::DrawCamera(Engine& engine, const Camera& camera, Renderer& renderer,
                               int w, int h) {
  const PixelRect clip = TargetPixels(camera, w, h);
  if (clip.empty()) return;
  const int x0 = clip.x;
  const int y0 = clip.y;
  const int x1 = clip.x + clip.width;
  const int y1 = clip.y + clip.height;
  renderer.SetClip(clip);
  if (ClearsColour(camera)) {
    Color32 c = Color32::FromColor(camera.backgroundColor);
    // The screen is opaque; a target keeps the colour's alpha (a model on a clear background).
    if (!camera.targetTexture) c.a = 255;
    renderer.Clear(c);
  }
  const RenderView view = ViewOf(camera, h);
  list_.Clear();
  for (Drawable* d : Drawable::All(engine)) d->CollectDraws(view, list_);
  list_.Submit(renderer);

  const std::vector<ImageEffect*> effects = EffectsOf(camera);
  if (effects.empty() || !renderer.ReadPixels(image_)) return;
  // A window shown at another size than the frame's gives its own pixels: no effect then.
  if (image_.width != w || image_.height != h) return;
  // The read-back image covers the whole target, so the camera's rectangle is copied out into
  // tightly packed rows, top row first.
  Image picture{clip.width, clip.height, {}};
  picture.rgba.resize(static_cast<std::size_t>(clip.width) * clip.height * 4);
  for (int y = 0; y < clip.height; ++y) {
    std::memcpy(picture.rgba.data() + static_cast<std::size_t>(y) * clip.width * 4,
                image_.rgba.data() + ((static_cast<std::size_t>(y0 + y) * image_.width) + x0) * 4,
                static_cast<std::size_t>(clip.width) * 4);
  }
  // Each effect works on the result of the one before; the size is checked once, after the last.
  // If it's wrong, the camera's drawing stays as it was without effects.
  for (ImageEffect* e : effects) e->OnRenderImage(picture);
  if (picture.width != clip.width || picture.height != clip.height ||
      picture.rgba.size() != static_cast<std::size_t>(clip.width) * clip.height * 4) {
    Log::Error("renderer: an image effect changed the picture's size; its result is dropped");
    return;
  }
  std::vector<std::uint8_t> rows = FlippedRows(picture, {0, 0, clip.width, clip.height});
  // The texture is remade only when the size differs; otherwise new pixels raise its revision,
  // which tells a backend to upload them again.
  if (!effectTexture_ || effectTexture_->width() != clip.width ||
      effectTexture_->height() != clip.height) {
    effectTexture_ = Texture2D::Create(clip.width, clip.height, std::move(rows));
  } else {
    effectTexture_->SetPixels(std::move(rows));
  }
  // The result replaces the rectangle: cleared, then drawn with its own alpha over nothing.
  renderer.SetClip(clip);
  renderer.Clear({0, 0, 0, 0});
  const float fx0 = static_cast<float>(x0);
  const float fy0 = static_cast<float>(y0);
  const float fx1 = static_cast<float>(x1);
  const float fy1 = static_cast<float>(y1);
  // Rows are stored bottom first, so v = 1 belongs to the top edge, fy0.
  const RenderVertex quad[4] = {{fx0, fy0, 255, 255, 255, 255, 0, 1},
                                {fx0, fy1, 255, 255, 255, 255, 0, 0},
                                {fx1, fy1, 255, 255, 255, 255, 1, 0},
                                {fx1, fy0, 255, 255, 255, 255, 1, 1}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  renderer.Draw(effectTexture_.get(), quad, indices);
}

void SceneRenderer::Render(Engine& engine, Renderer& renderer) {
  // Counted before any camera draws, so a target used in this frame has an age of 0 when idle ones
  // are dropped below.
  ++frame_;
  std::vector<const Camera*> cameras(Camera::allCameras(engine).begin(),
                                     Camera::allCameras(engine).end());
  // Stable, so cameras of equal depth keep the order of the engine's list.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (const Camera* camera : cameras) {
    RenderTexture* target = camera->targetTexture.get();
    if (target == nullptr) continue;
    Renderer* off = OffscreenFor(renderer, target->width(), target->height());
    if (off == nullptr) continue;
    off->BeginFrame(target->width(), target->height());
    if (!ClearsAll(camera, target->width(), target->height())) off->Clear({0, 0, 0, 0});
    DrawCamera(engine, *camera, *off, target->width(), target->height());
    off->Present();
    // When the pixels can't be read or differ in size, the texture keeps its previous picture.
    if (off->ReadPixels(image_) && image_.width == target->width() &&
        image_.height == target->height())
      target->SetPixels(FlippedRows(image_, {0, 0, target->width(), target->height()}));
  }
  // A renderer last used in frame 100 is kept through frame 160 and dropped in 161.
  std::erase_if(offscreens_,
                [this](const Offscreen& o) { return frame_ - o.lastFrame > kOffscreenIdleFrames; });

  const int w = engine.screen().width();
  const int h = engine.screen().height();
  renderer.BeginFrame(w, h);
  // Only the lowest screen camera can make the black clear needless; without a screen camera, null
  // is passed and the screen is cleared.
  const auto first = std::find_if(cameras.begin(), cameras.end(),
                                  [](const Camera* c) { return !c->targetTexture; });
  if (!ClearsAll(first != cameras.end() ? *first : nullptr, w, h)) renderer.Clear({0, 0, 0, 255});
  for (const Camera* camera : cameras)
    if (!camera->targetTexture) DrawCamera(engine, *camera, renderer, w, h);
}

}  // namespace engine
