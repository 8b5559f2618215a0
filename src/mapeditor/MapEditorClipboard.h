#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace mapeditor {

// What the panel copies for the designer to paste into the stage table: the system clipboard
// when the run has a window, otherwise a log line and the file kFileName in the persistent data
// folder, replaced whole.
class MapEditorClipboard {
 public:
  static constexpr std::string_view kFileName = "clipboard.txt";

  // True when the text reached the system clipboard or the file.
  static bool Copy(engine::Engine& engine, const std::string& text);
};

}  // namespace mapeditor
