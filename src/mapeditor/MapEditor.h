#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/task/Task.h"
#include "mapeditor/BlockState.h"
#include "mapeditor/BrushType.h"
#include "mapeditor/MapGestureReceiver.h"
#include "mapeditor/MapLattice.h"
#include "mapeditor/StageFile.h"

namespace engine {
class Asset;
class Camera;
class GameObject;
class LineRenderer;
class TemplateAsset;
}  // namespace engine

namespace mapeditor {

class MapEditorBlock;
class MapEditorPanel;
class MapEditorPlant;

// The core of the stage map editor: a mapSize x mapSize grid of blocks on an oblique lattice,
// each under its position key, with the lattice and limit lines, the figures standing on the
// blocks, the brushes that change them, and the stage load, import and save flows.
class MapEditor : public engine::Component, public MapGestureReceiver {
 public:
  static constexpr std::string_view kTypeName = "MapEditor";
  static constexpr int DEF_ID_STAGE_MAIN = 200000;
  // Larger maps would take the editor minutes to build; no stage comes near.
  static constexpr int kMaxMapSize = 200;
  // Figures by position key, with their item and box IDs.
  using PlantDatas = std::vector<StageFile::Figure>;

  // Template names in the pack "ab_map".
  static constexpr std::string_view kMapPack = "ab_map";
  static constexpr std::string_view kBlockTemplate = "Assets/Arts/models/map/Blocks/block";
  static constexpr std::string_view kLineTemplate = "Assets/Arts/models/map/line";
  static constexpr std::string_view kLimitTemplate = "Assets/Arts/models/map/lineDebug";
  static constexpr std::string_view kFrameTemplate = "Assets/Arts/models/map/block_frame";

  // Brush state.
  BrushType brushType = BrushType::Block;
  int brushBlockID = 0;
  BlockState brushBlockState = BlockState::Active;
  int brushGroupID = 0;  // the group and the lock brush
  int brushPlantID = 0;
  int plantShowType = 1;          // 1: the Plant brush places plants, 2: it sets boxes
  std::string keypadInputString;  // digits typed for the HP brush

  // Selection.
  engine::Ref<MapEditorBlock> currentSeletedBlock;      // the block the HP brush last touched
  engine::Ref<MapEditorBlock> currentSeletedBlockPlus;  // the block whose events the panel shows
  engine::Vector2 currentBlockPosition;                 // x and y of the last tapped cell
  int currentBlockX = 0;                                // its row
  int currentBlockY = 0;                                // its column

  // Scene parts.
  engine::Ref<engine::GameObject> objRoot;        // "stage"
  engine::Ref<engine::GameObject> objLineRoot;    // "lines"
  engine::Ref<engine::GameObject> objBlockRoot;   // "blocks"
  engine::Ref<engine::GameObject> objPlantRoot;   // "plants"
  engine::Ref<engine::GameObject> objBlockFrame;  // the selection frame
  std::map<int, std::array<engine::Ref<engine::LineRenderer>, 2>> mLines;
  engine::Ref<engine::LineRenderer> m_LineLimits;
  engine::Ref<engine::Camera> mainCamera;

  // Cell maps, by position key.
  std::map<std::string, engine::Ref<MapEditorBlock>, std::less<>> mBlocks;
  std::unordered_map<std::string, GridCell> mRowLines;  // first row and column of a key
  std::unordered_map<std::string, GridCell> mGridKeyPos;
  std::map<GridCell, std::string> mGridPosKey;
  std::unordered_map<std::string, std::string> mOldNewBlock;  // a row's own key -> its cell's
  std::map<std::string, engine::Ref<MapEditorPlant>, std::less<>> mPlants;

  int mapSize = 10;
  const MapLattice lattice;
  float cameraZoomFactor = 0.1f;
  bool IsNewEditor = false;
  bool IsMapStoneMode = false;
  // Drag anchors of the middle-button pan.
  engine::Vector3 m_PosMouse;
  engine::Vector3 m_PosCamera;

  // The panel, when there is one; it must call this before it goes (or it is simply gone).
  void SetPanel(MapEditorPanel* panel);
  MapEditorPanel* panel() const;

  // Grid.
  // Builds the cells of the map size; `then` runs once they stand.
  void LoadBlocks(const StageFile* blockDatas, std::function<void()> then = nullptr);
  void LoadLines();
  void LoadLimitLines(const std::vector<engine::Vector3>& points);
  void BrushBlockAB();
  void updateCornerInf(
      const std::map<std::string, engine::Ref<MapEditorBlock>, std::less<>>& tBlocks);
  MapEditorBlock* FindBlock(std::string_view key) const;
  MapEditorBlock* FindBlock(int row, int column) const;

  // Whether the start-up's first grid stands (the packs are open by then).
  bool GridReady() const { return gridReady_; }

  // Stages. A load or save that fails says why on the panel too.
  bool OnLoadStage(int stageID);
  void OnLoadDesign();
  void OnImportOldStage(int stageID);
  // Saves the grid as stage `stageID` in the configuration folder named by `path`; false
  // (logged) when a file could not be written.
  bool OnSave(const std::string& stageName, int stageID, int section, const std::string& path);

  // The asset at a project path in development runs, or none.
  static std::shared_ptr<engine::Asset> GetEditorAssets(engine::Engine& engine,
                                                        std::string_view assetName);

  // Taps and drags on the grid.
  void onClick(engine::GameObject& sender) override;
  void onDraging(engine::GameObject& sender, engine::GameObject& target) override;

  // Brush setting.
  void OnSetBrushType(BrushType type);
  void OnSetBlockID(int index) { brushBlockID = index; }
  void OnSetBlockState(BlockState state) { brushBlockState = state; }
  void OnSetGroupID(int index) { brushGroupID = index; }
  void OnSetPlantID(int index, int showType) {
    brushPlantID = index;
    plantShowType = showType;
  }

  // Grid operations of the panel.
  void Clean();
  void OnSetMapSize(std::string_view strSize);
  void SetDebugEdgeShow(bool isDebug);
  void BrushBlockUIState(bool b, int type);
  void savePlusEvent();

  // Brush operations on the block at a key.
  void BrushBlockID(std::string_view key, int id);
  void BrushBlockState(std::string_view key, BlockState state);
  void BrushBlockGroup(std::string_view key, int group);
  void BrushBlockLock(std::string_view key, int lock);
  void BrushBlockHP(std::string_view key, int hp);
  // From typing: on the selected block.
  void BrushBlockHP(int hp);
  void BrushBlockPlus(MapEditorBlock& block, std::string strPlus, std::string strItemPlus);
  void SelectBlockPlus(std::string_view key);
  void SetObjBlockFrame(bool active, engine::GameObject* parent);

  // Figures.
  void CreatePlant(int plantID, float nX, float nY, int boxID);
  void BrushPlant(std::string_view strPos, int plantID);
  void LoadPlants(const PlantDatas* plantDatas);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool LoadStage(int stageID);
  bool SaveStage(const std::string& stageName, int stageID, int section, const std::string& path);
  // Shows `failure` followed by the first error logged, or clears the notice when `ok`.
  void Notice(bool ok, const std::string& failure, const std::string& error);

  engine::Task StartUp();
  // The art view of the stone mode.
  void OpenArtView();
  // The figure templates of the project, to load before they are needed.
  static std::vector<std::string> FigureTemplates();
  // Loads a template from "ab_map"; `then` gets it, or nothing after the failure was logged.
  void LoadTemplate(std::string_view name,
                    std::function<void(const std::shared_ptr<engine::TemplateAsset>&)> then);
  // LoadBlocks on rows it may keep.
  void LoadBlockRows(std::shared_ptr<const StageFile> rows, std::function<void()> then);
  void BuildCells(const engine::TemplateAsset& blockTemplate, const StageFile* blockDatas);
  static void FillBlock(MapEditorBlock& block, const StageFile::Row& row);
  void DestroyGrid();
  // Empties the grid for a stage of `size` cells a side. The blocks of cells the new grid has
  // too stay, reset to a new block's data and returned (their drawing waits for Refresh); the
  // other blocks, the figures and the limit line go.
  std::vector<engine::Ref<MapEditorBlock>> ClearGridFor(int size);
  // What both leave no trace of: the block frame's place, figures, limit line, selections.
  void DestroyOverlays();
  // The position keys of the cells of the map size, row by row, worked out once per size.
  const std::vector<std::string>& CellKeys();
  // Whether the start-up's first grid stands; `command` is refused (logged) until then.
  bool Ready(std::string_view command) const;
  MapEditorPanel* m_MapEditorUI = nullptr;
  // Until the first grid stands the packs are not open and the block template is on its way: a
  // stage loaded then would land on no blocks, and a save would write it so.
  bool gridReady_ = false;
  bool blockTemplateMissing_ = false;  // its load ended without a template: no grid comes
  std::weak_ptr<const void> panelAlive_;
  std::vector<std::string> cellKeys_;
  int cellKeysSize_ = 0;     // the map size cellKeys_ is for
  int cellTablesSize_ = 0;   // the map size mGridKeyPos and mGridPosKey are for
};

}  // namespace mapeditor
