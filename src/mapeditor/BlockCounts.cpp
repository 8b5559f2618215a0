/*
 * Tallies blocks one by one; the three tests are independent, so state 1 without a group counts as
 * active and valid.
 */
#include "mapeditor/BlockCounts.h"

namespace mapeditor {

void BlockCounts::Add(int state, int group) {
  if (state == 1 && group == 0) ++active;
  if (state >= 1 && state <= 3) ++valid;
  if (group >= 500 && group <= 599) ++paid;
}

std::string BlockCounts::Text() const {
  return std::to_string(active) + "|" + std::to_string(valid) + "|" + std::to_string(paid);
}

}  // namespace mapeditor
