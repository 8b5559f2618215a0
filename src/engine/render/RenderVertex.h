#pragma once

#include <cstdint>

namespace engine {

// One vertex as the backends draw it: a position in target pixels (origin top-left, y down),
// a colour with straight (not premultiplied) alpha that multiplies the texture, and texture
// coordinates (u across, v up the rows as Texture2D stores them: v = 0 is row 0).
struct RenderVertex {
  float x = 0;
  float y = 0;
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
  float u = 0;
  float v = 0;
};

}  // namespace engine
