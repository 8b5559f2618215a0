#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "mapeditor/SceneLinks.h"

namespace uikit {
class UILabel;
class UITexture;
}  // namespace uikit

namespace mapeditor {

// A cell of the panel's block palette: the kind's picture, its ID and the check mark of the
// selected kind. When it starts, a cell of a kind above 0 shows the kind's "ResPath" texture
// from the pack "ab_map".
class MapEditorUIBlockCell : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MapEditorUIBlockCell";

  engine::Ref<uikit::UITexture> texture;
  engine::Ref<uikit::UILabel> label;
  engine::Ref<engine::GameObject> objChecked;
  int index = 0;  // the block kind; 0 is the eraser

  SceneLinks links;  // the three parts, configured by path

  // Takes the kind and shows its ID.
  void Show(int kind);
  // Marks the cell selected (check mark, red text) or not (white text).
  void SetSelected(bool selected);

 protected:
  void Awake() override { links.Resolve(*this); }
  void Start() override;
};

}  // namespace mapeditor
