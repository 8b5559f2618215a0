#pragma once

namespace engine {
class Input;
}

namespace mapeditor {

// The panel's keyboard commands. They are read only while Left Control is held, and a key
// counts in the frame it is released.
enum class PanelCommand {
  None,
  Checkerboard,   // Left Alt + I
  HideDebug,      // Left Alt + J: figures and lattice lines hidden
  ShowDebug,      // Left Alt + K
  BatchSave,      // Left Alt + L
  PreviousStage,  // J
  NextStage,      // K
  QuickSave,      // L
};

// This frame's command; the first of I, J, K, L released counts.
PanelCommand ReadPanelCommand(const engine::Input& input);

}  // namespace mapeditor
