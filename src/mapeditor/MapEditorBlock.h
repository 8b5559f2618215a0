#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "mapeditor/BlockState.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class TemplateAsset;
}  // namespace engine

namespace uikit {
class UILabel;
}

namespace mapeditor {

// One cell of the stage grid: what a stage file row holds for it, and its drawing (picture,
// label set, outline pieces).
class MapEditorBlock : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MapEditorBlock";

  // Outline mask nibbles, left to bottom.
  static constexpr int kEdgeLeft = 0xF000;
  static constexpr int kEdgeTop = 0x0F00;
  static constexpr int kEdgeRight = 0x00F0;
  static constexpr int kEdgeBottom = 0x000F;

  int index = 0;    // the "ID" of its stage file row; 0 until given one
  int blockID = 0;  // block kind; 0 or less: the cell is empty
  int blockGroup = 0;
  int blockHP = 0;
  int blockEdge = 0;  // outline mask
  int blockLock = 0;
  std::string blockPlus;      // events of ids below 10000
  std::string blockItemPlus;  // the other events
  int _i = 0;                 // row
  int _j = 0;                 // column
  BlockState blockState = BlockState::Active;

  // Parts of the label set shown: 0 group, 1 state markers and hit points, 2 lock, 3 event
  // counts, 4 (not read by the labels). Shared by all blocks.
  static inline std::array<bool, 5> isShowUISub{true, true, true, true, true};
  // Blocks build no label set (the art view).
  static inline bool isMapTest = false;

  // The sprite view of the picture; found among the children when the block starts.
  engine::Ref<engine::SpriteRenderer> sprite;

  // Redraws picture, label set and outline.
  void UpdateBlock();
  // Back to a new block's data, for a grid that keeps its objects across stages. The drawing is
  // left as it is, and outline changes meanwhile draw nothing, until Refresh.
  void Reset();
  // Finds the picture's view among the children and redraws, as a block does when it starts.
  void Refresh();
  // Sets the outline mask and redraws the outline.
  void SetEdge(int flag);
  // A negative type sets all five label flags to b, 0..4 that one.
  void SetUIState(bool b, int type);
  // Takes the hit points only in state Death.
  void SetHP(int hp);
  void SetPlus(std::string strPlus, std::string strItemPlus);
  // Both event lists as one text, joined by ';' when both hold some.
  std::string getPlusCombine() const;
  // Destroys the old outline pieces and places the ones the mask and the kind allow.
  void UpdateEdges();

  // The outline piece and label set templates, fetched once for all blocks of an engine.
  static void FetchSharedTemplates(engine::Engine& engine);

 protected:
  void Start() override;

 private:
  void UpdateLabels();

  engine::Ref<engine::GameObject> objUI;  // the label set copy
  engine::Ref<engine::GameObject> objHP, objGroup, objLock, objPlus, objItemPlus, objColorful,
      objRewardActive, objRewardBlack, objReward;
  engine::Ref<uikit::UILabel> labelHP, labelGroup, labelLock, labelPlus, labelItemPlus;
  // What the drawing shows: a block that Refresh finds as it was drawn is not drawn again.
  struct Drawn {
    int blockID, blockGroup, blockHP, blockEdge, blockLock;
    BlockState blockState;
    std::string blockPlus, blockItemPlus;
    std::array<bool, 5> labelParts;  // isShowUISub
    bool mapTest;                    // isMapTest
    bool operator==(const Drawn&) const = default;
  };
  Drawn Current() const;
  bool drawingHeld_ = false;  // between Reset and Refresh
  std::optional<Drawn> drawn_;  // what the last UpdateBlock drew
};

}  // namespace mapeditor
