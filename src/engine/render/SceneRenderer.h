#pragma once

#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class Engine;
class Renderer;
struct RenderView;

// Draws a frame of the engine's world: every enabled camera in depth order (ties in enable
// order) clears its pixel rectangle as its clear flags say, then draws what its culling mask
// lets it see, sorted as transparent things are (see DrawKey). The screen starts black. The
// caller reads the pixels back or presents the frame.
class SceneRenderer {
 public:
  void Render(Engine& engine, Renderer& renderer);

  // The view of a camera on a target of the given pixels.
  static RenderView ViewOf(const Camera& camera, int targetHeight);

 private:
  DrawList list_;
};

}  // namespace engine
