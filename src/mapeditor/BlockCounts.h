#pragma once

#include <string>

namespace mapeditor {

// The counts of the stage table's Blocks cell, "{active}|{valid}|{paid}", over the blocks of a
// saved stage file.
struct BlockCounts {
  int active = 0;  // state Active (1) and no group
  int valid = 0;   // state Active (1), Death (2) or Black (3)
  int paid = 0;    // group from 500 to 599

  // Counts one block.
  void Add(int state, int group);
  std::string Text() const;
};

}  // namespace mapeditor
