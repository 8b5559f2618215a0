/*
 * Maps the key releases of one frame to at most one panel command and keeps no state between
 * calls.
 */
#include "mapeditor/PanelKeys.h"

#include "engine/input/Input.h"

namespace mapeditor {

PanelCommand ReadPanelCommand(const engine::Input& input) {
  using engine::KeyCode;
  if (!input.GetKey(KeyCode::LeftControl)) return PanelCommand::None;
  const bool alt = input.GetKey(KeyCode::LeftAlt);
  if (alt && input.GetKeyUp(KeyCode::I)) return PanelCommand::Checkerboard;
  if (input.GetKeyUp(KeyCode::J)) return alt ? PanelCommand::HideDebug : PanelCommand::PreviousStage;
  if (input.GetKeyUp(KeyCode::K)) return alt ? PanelCommand::ShowDebug : PanelCommand::NextStage;
  if (input.GetKeyUp(KeyCode::L)) return alt ? PanelCommand::BatchSave : PanelCommand::QuickSave;
  return PanelCommand::None;
}

}  // namespace mapeditor
