#pragma once

#include <memory>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class Engine;
class Texture2D;
struct RenderView;

// Draws a frame of the engine's world: first the cameras that draw into textures, then those of
// the screen, each group in depth order (ties in enable order). A camera clears its pixel
// rectangle as its clear flags say, then draws what its culling mask lets it see, sorted as
// transparent things are (see DrawKey), then runs its image effects. The screen starts black, a
// target transparent black. The caller reads the pixels back or presents the frame.
class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  void Render(Engine& engine, Renderer& renderer);

  // The view of a camera on a target of the given pixels.
  static RenderView ViewOf(const Camera& camera, int targetHeight);

 private:
  struct Offscreen {
    int width;
    int height;
    std::unique_ptr<Renderer> renderer;
    std::uint64_t lastFrame;
  };

  void DrawCamera(Engine& engine, const Camera& camera, Renderer& renderer, int width,
                  int height);
  Renderer* OffscreenFor(Renderer& screen, int width, int height);

  DrawList list_;
  std::vector<Offscreen> offscreens_;
  std::shared_ptr<Texture2D> effectTexture_;  // an image effect's result, drawn back
  Image image_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
