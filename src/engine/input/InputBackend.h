#pragma once

#include <cstdint>

#include "engine/input/Input.h"

namespace engine {

// Where a frame's input comes from (headless events, later a window).
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Called at the start of every frame with the 1-based frame count; writes that frame's whole
  // input state.
  virtual void Fill(Input& input, std::int64_t frame) = 0;
};

}  // namespace engine
