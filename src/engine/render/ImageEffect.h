#pragma once

namespace engine {

struct Image;

// A component on a camera's object that changes the camera's finished picture (a blur, say):
// after the camera has drawn, its rectangle's pixels pass through the enabled effects in
// component order and replace what it drew.
class ImageEffect {
 public:
  virtual void OnRenderImage(Image& image) = 0;

 protected:
  ~ImageEffect() = default;
};

}  // namespace engine
