#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/RenderVertex.h"
#include "engine/render/Renderer.h"

namespace devtools {

// The on-screen stats of a run, drawn over the frame by the renderer itself with untextured
// quads: a graph of the last frame times (the 60 fps line across it), frames per second, the
// frame time, the script heap, and the renderer's draw calls and textures of the frame.
class StatsOverlay {
 public:
  static constexpr std::size_t kFrames = 120;

  // A frame went by in `ms` of real time.
  void NoteFrame(double ms);
  // Draws over what `renderer` has drawn of the frame, whose stats are read first.
  void Draw(engine::Renderer& renderer, std::size_t scriptHeapBytes);

 private:
  void Rect(float x, float y, float w, float h, engine::Color32 color);
  // Text in the overlay's own 3x5 pixel font (digits, '.', and the capitals its labels use).
  void Text(float x, float y, std::string_view text, engine::Color32 color);

  std::array<float, kFrames> times_{};
  std::size_t next_ = 0;
  std::size_t count_ = 0;
  std::vector<engine::RenderVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace devtools
