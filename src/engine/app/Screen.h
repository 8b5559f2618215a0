#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;

// The screen the game draws to; headless, it is only these numbers.
class Screen {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  float dpi() const { return dpi_; }

  // Sizes must be positive and the dpi a positive finite number; anything else is logged and
  // rejected (returns false). A new size is announced to the resize handlers.
  bool SetResolution(int width, int height);
  bool SetDpi(float dpi);

  // Called after every change of the screen's size, in the order added, while `owner` lives;
  // layouts that depend on the screen use it instead of measuring every frame.
  void AddResizeHandler(Component& owner, std::function<void()> handler);
  void RemoveResizeHandlers(const Component& owner);

 private:
  struct ResizeHandler {
    Ref<Component> owner;
    const Component* key = nullptr;
    std::function<void()> handler;
  };
  void NotifyResize();

  int width_ = 1280;
  int height_ = 720;
  float dpi_ = 160;
  std::vector<ResizeHandler> resizeHandlers_;
  bool notifying_ = false;
};

}  // namespace engine
