#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace mapeditor {

// The editor's per-frame input, on the object of the MapEditor it drives: the camera follows the
// wheel, the held W/A/S/D keys (not in the new editor) and the middle button; with the Plus
// brush, Right Control + Return saves the shown events onto the selected block; with the HP
// brush, typed digits and Backspace edit the hit points of the selected block, and Return or
// keypad Enter ends the entry (the selection and its frame go, the typed text stays). While a
// text input of the panel is selected, its keys move no camera and type no hit points.
class MapEditorInput : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MapEditorInput";

 protected:
  void Update() override;
};

}  // namespace mapeditor
