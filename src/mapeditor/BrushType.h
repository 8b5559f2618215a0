#pragma once

namespace mapeditor {

// What a tap or drag on the grid does; the panel's toggles carry these numbers.
enum class BrushType : int {
  None = 0,
  Block = 1,
  State = 2,
  Group = 3,
  HP = 4,
  Plant = 5,
  Lock = 6,
  Plus = 7,
};

}  // namespace mapeditor
