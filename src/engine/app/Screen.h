#pragma once

namespace engine {

// The screen the game draws to; headless, it is only these numbers.
class Screen {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  float dpi() const { return dpi_; }

  // Sizes must be positive and the dpi a positive finite number; anything else is logged and
  // rejected (returns false).
  bool SetResolution(int width, int height);
  bool SetDpi(float dpi);

 private:
  int width_ = 1280;
  int height_ = 720;
  float dpi_ = 160;
};

}  // namespace engine
