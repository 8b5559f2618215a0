#pragma once

#include <string>
#include <vector>

namespace mapeditor {

// The event editor's rows as the panel reads them: each row holds an id input and an events
// input (a row whose template lost one of them counts its inputs otherwise).
struct PlusEventRow {
  std::string name;
  int inputs = 2;
  std::string id;
  std::string events;
};

// Turns the shown event rows into the text of one event list (the stage file's Plus for type 0,
// PlusItem for type 1).
class PlusEventRows {
 public:
  // Type 0 takes the rows whose id is an integer below 10000, type 1 the others. A row without
  // exactly two inputs, with an empty id or events, or with a comma (which the stage file cannot
  // hold) is logged and skipped. A repeated id adds its events to the first one's, joined by
  // '|'. The result is "id#events" per id in order of first appearance, joined by ';'.
  static std::string Collect(const std::vector<PlusEventRow>& rows, int type);
};

}  // namespace mapeditor
