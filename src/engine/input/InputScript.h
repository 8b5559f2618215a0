#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// A parsed input script: all its events, or an error and no events.
struct InputScriptResult {
  std::vector<InputEvent> events;
  std::string error;  // empty on success; otherwise names the 1-based line and the fault

  bool ok() const { return error.empty(); }
};

// Scripted input, one JSON object a line, for example
//   {"frame": 12, "type": "touch_begin", "id": 0, "x": 100, "y": 200}
// Every line has "frame" (an integer of at least 1) and "type":
//   mouse_down, mouse_up   optional "button" (0 to 2, default 0), optional "x" and "y"
//   mouse_move             optional "button", "x" and "y"
//   touch_begin, touch_move  "id" (finger, an integer of at least 0), "x" and "y"
//   touch_end, touch_cancel  "id", optional "x" and "y"
//   key_down, key_up       "key", a key name such as "Escape", "UpArrow", "Alpha1"
//   wheel                  "delta"
//   pause, resume          nothing more
//   text                   "text", the characters typed (UTF-8, no control characters)
// Positions are pixels with the origin bottom-left. Blank lines and lines starting with '#' are
// skipped. Any other field is an error, so that a misspelt field is not silently ignored.
InputScriptResult ParseInputScript(std::string_view text);
// Reads and parses a file; errors start with the path.
InputScriptResult LoadInputScript(const std::filesystem::path& path);

}  // namespace engine
