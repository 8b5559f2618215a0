#include "engine/app/Screen.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace engine {

bool Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("Screen: resolution " + std::to_string(width) + "x" + std::to_string(height) +
                 " rejected; both sizes must be positive");
    return false;
  }
  width_ = width;
  height_ = height;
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

}  // namespace engine
