#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "mapeditor/SceneLinks.h"

namespace uikit {
class UILabel;
}

namespace mapeditor {

// A cell of the panel's centre list: the ID it stands for and its text.
class MapEditorUICell : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MapEditorUICell";

  engine::Ref<uikit::UILabel> label;
  int index = 0;

  SceneLinks links;  // the label, configured by path

  // Takes the ID and shows the text.
  void Show(int id, const std::string& text);

 protected:
  void Awake() override { links.Resolve(*this); }
};

}  // namespace mapeditor
