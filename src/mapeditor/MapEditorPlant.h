#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class TemplateAsset;
}  // namespace engine

namespace uikit {
class UILabel;
}

namespace mapeditor {

// A figure standing on a block: an item of the item table (a plant, or a chest whose bubble
// shows its drops in turn), optionally carrying a box shown by its ID.
class MapEditorPlant : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MapEditorPlant";

  int plantID = 0;
  int boxID = 0;
  std::vector<int> plants;  // a chest's drops, shown in turn
  int index = 0;            // the next of `plants`

  // Redraws the box label.
  void UpdateUI3D();

 protected:
  void Start() override;

 private:
  void UpdatePlant(int id);
  void UpdateBubble();
  void LoopPlayPlant();
  engine::Task CycleBubble();

  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Ref<engine::GameObject> objUI;
  engine::Ref<engine::GameObject> objBox;
  engine::Ref<uikit::UILabel> labelBox;
};

}  // namespace mapeditor
