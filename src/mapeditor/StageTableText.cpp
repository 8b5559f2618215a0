/*
 * Writes the stage table's rows back as text, with the saved stage's values put in. Rows of other
 * stages go out with their cells as they stand. The saved stage's row is changed on a copy, so the
 * table itself keeps its old values, and a stage the table lacks is added as a last line.
 */
#include "mapeditor/StageTableText.h"

#include "mapeditor/NumberText.h"

namespace mapeditor {
namespace {

// The last cell gets its comma too: cells "7" and "a" become "7,a,". Nothing is quoted, so a comma
// inside a cell would shift the later columns.
void AppendRow(std::string& text, const ConfigRow& row) {
  for (const ConfigRow::Cell& cell : row.cells()) {
    text += cell.second;
    text += ',';
  }
  text += '\n';
}

}  // namespace

std::string StageTableText::Rows(const ConfigTable& table, const Values& values) {
  std::string text;
  bool found = false;
  for (const auto& [id, row] : table) {
    if (id != values.stageID) {
      AppendRow(text, row);
      continue;
    }
    found = true;
    // Set works by column name here, so columns not named below keep their cells.
    ConfigRow saved = row;
    saved.Set("TempName", std::string(values.name));
    saved.Set("Size", NumberText::Format(values.mapSize));
    saved.Set("Section", NumberText::Format(values.section));
    saved.Set("CameraX", NumberText::Format(values.cameraX));
    saved.Set("CameraY", NumberText::Format(values.cameraY));
    saved.Set("CameraS", NumberText::Format(values.cameraSize));
    saved.Set("Blocks", values.counts.Text());
    AppendRow(text, saved);
  }
  if (!found) {
    // These values go by position and the keys line is not consulted: the name is 2nd, size and
    // section 6th and 7th, the camera 10th to 12th, the block counts 17th. A change to the table's
    // column order has to be repeated here.
    const std::string cells[] = {NumberText::Format(values.stageID),
                                 std::string(values.name),
                                 "1",
                                 "0",
                                 "0",
                                 NumberText::Format(values.mapSize),
                                 NumberText::Format(values.section),
                                 "0",
                                 "0",
                                 NumberText::Format(values.cameraX),
                                 NumberText::Format(values.cameraY),
                                 NumberText::Format(values.cameraSize),
                                 "",
                                 "",
                                 "0",
                                 "-1",
                                 values.counts.Text(),
                                 "-1"};
    for (const std::string& cell : cells) {
      text += cell;
      text += ',';
    }
    text += '\n';
  }
  return text;
}

}  // namespace mapeditor
