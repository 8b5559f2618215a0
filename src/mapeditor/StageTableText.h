#pragma once

#include <string>
#include <string_view>

#include "mapeditor/BlockCounts.h"
#include "mapeditor/ConfigTable.h"

namespace mapeditor {

// The data rows of the stage table as a save writes them back.
class StageTableText {
 public:
  // What a save sets in the saved stage's row.
  struct Values {
    int stageID = 0;
    std::string_view name;
    int mapSize = 0;
    int section = 0;
    double cameraX = 0;
    double cameraY = 0;
    double cameraSize = 0;
    BlockCounts counts;
  };

  // Every row of `table` in table order, its cells in keys-line order each followed by a comma,
  // one line each. The saved stage's row gets "TempName", "Size", "Section", "CameraX",
  // "CameraY", "CameraS" and "Blocks" (a missing column added at its end); when the table lacks
  // the stage, a row of eighteen values is appended.
  static std::string Rows(const ConfigTable& table, const Values& values);
};

}  // namespace mapeditor
