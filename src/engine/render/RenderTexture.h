#pragma once

#include <memory>

#include "engine/render/Texture2D.h"

namespace engine {

// A texture a camera draws into (its target): RGBA, its pixels replaced each frame the camera
// draws, with the depth-buffer bits it was asked for (kept for callers; drawing sorts instead).
class RenderTexture : public Texture2D {
 public:
  // A transparent target of the size, each side clamped to 1..kMaxSide.
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);

  RenderTexture(int width, int height, int depthBits);
  int depth() const { return depthBits_; }

 private:
  int depthBits_;
};

}  // namespace engine
