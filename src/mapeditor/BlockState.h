#pragma once

namespace mapeditor {

// The states a grid block can be in; the numbers are what stage files hold.
enum class BlockState : int {
  Active = 1,
  Death = 2,
  Black = 3,
  Filling = 4,
  Colorful = 5,
  RewardActive = 6,
  RewardBlack = 7,
  Box = 8,
};

}  // namespace mapeditor
