#include "engine/app/Screen.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"

namespace engine {

bool Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("Screen: resolution " + std::to_string(width) + "x" + std::to_string(height) +
                 " rejected; both sizes must be positive");
    return false;
  }
  const bool changed = width != width_ || height != height_;
  width_ = width;
  height_ = height;
  if (changed) NotifyResize();
  return true;
}

bool Screen::SetDpi(float dpi) {
  if (!std::isfinite(dpi) || dpi <= 0) {
    Log::Warning("Screen: dpi " + std::to_string(dpi) + " rejected; it must be positive");
    return false;
  }
  dpi_ = dpi;
  return true;
}

void Screen::AddResizeHandler(Component& owner, std::function<void()> handler) {
  resizeHandlers_.push_back({Ref<Component>(&owner), &owner, std::move(handler)});
}

void Screen::RemoveResizeHandlers(const Component& owner) {
  for (auto& h : resizeHandlers_)
    if (h.key == &owner) h.owner.reset();  // dropped after a notification in progress
  if (!notifying_) std::erase_if(resizeHandlers_, [](const ResizeHandler& h) { return !h.owner; });
}

void Screen::NotifyResize() {
  if (notifying_) return;  // a handler that sets the size again is not told twice
  notifying_ = true;
  // Handlers added by a handler wait for the next change; a copy of each is called, as the list
  // may grow while it runs.
  const std::size_t count = resizeHandlers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!resizeHandlers_[i].owner) continue;
    const std::function<void()> handler = resizeHandlers_[i].handler;
    handler();
  }
  notifying_ = false;
  std::erase_if(resizeHandlers_, [](const ResizeHandler& h) { return !h.owner; });
}

}  // namespace engine
