/*
 * Builds and edits the stage grid: lattice lines, a block object per cell and item figures on top,
 * made from templates that arrive through callbacks. A click brings a cell's key to the brush in
 * use, which changes the block or figure found under that key. Loading reads and checks a stage
 * before it replaces the grid, fills the blocks, then works out outlines and places figures;
 * saving collects the objects into a snapshot for MapEditorSaveStage. These steps share `mapSize`,
 * so it must be set before lines and blocks are asked for.
 */
#include "mapeditor/MapEditor.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "host/VelGlobal.h"
#include "mapeditor/DesignFile.h"
#include "mapeditor/EditorAssets.h"
#include "mapeditor/MapEditorBlock.h"
#include "mapeditor/MapEditorDataManger.h"
#include "mapeditor/FirstLoggedError.h"
#include "mapeditor/MapEditorPanel.h"
#include "mapeditor/MapEditorPlant.h"
#include "mapeditor/MapEditorSaveStage.h"
#include "mapeditor/MapEditorStones.h"
#include "mapeditor/MapGestureHandler.h"
#include "mapeditor/MapGestureListener.h"
#include "mapeditor/NumberText.h"
#include "mapeditor/PositionKey.h"
#include "mapeditor/VectorText.h"
#include "resources/ResourcesManager.h"
#include "services/CommonUserData.h"

namespace mapeditor {
namespace {

namespace fs = std::filesystem;
using engine::Log;

int EditorInt(std::string_view text, int fallback) {
  return NumberText::ParseInt(text).value_or(fallback);
}

// The first collider of the object or below it, hidden ones included.
engine::GameObject* FirstColliderObject(engine::GameObject& object) {
  if (auto* collider = object.GetComponentInChildren<engine::Collider>(true))
    return &collider->gameObject();
  return nullptr;
}

// Links the collider of a grid object to the editor and keeps the key with it.
void LinkCell(engine::GameObject& object, MapGestureReceiver& editor, const std::string& key) {
  // onClick reads the key back from the object that carries the collider, so the listener and the
  // key must sit on that same object. An object without a collider is left unlinked.
  engine::GameObject* target = FirstColliderObject(object);
  if (target == nullptr) return;
  MapGestureListener::Get(*target, &editor);
  auto* data = target->GetComponent<services::CommonUserData>();
  if (data == nullptr) data = &target->AddComponent<services::CommonUserData>();
  data->strValue = key;
}

engine::GameObject& MakeRoot(engine::Engine& engine, const std::string& name,
                             engine::GameObject* parent, const engine::Vector3& local) {
  auto object = engine::GameObject::Create(engine, name, parent);
  object->transform().setLocalPosition(local);
  return *object;
}

}  // namespace

// The raw pointer is stored together with a weak token of the panel's lifetime. A null panel gets
// an empty token, which counts as expired, so panel() answers null in both cases.
void MapEditor::SetPanel(MapEditorPanel* panel) {
  m_MapEditorUI = panel;
  panelAlive_ = panel != nullptr ? panel->panelLifetime() : std::weak_ptr<const void>();
}

// Use this instead of m_MapEditorUI: the panel may be gone before the editor, and the raw pointer
// does not show that.
MapEditorPanel* MapEditor::panel() const {
  return panelAlive_.expired() ? nullptr : m_MapEditorUI;
}

std::shared_ptr<engine::Asset> MapEditor::GetEditorAssets(engine::Engine& engine,
                                                          std::string_view assetName) {
  return EditorAssets::Get(engine, assetName);
}

void MapEditor::Start() {
  StartTask(StartUp());
}

void MapEditor::OnDestroy() {
  DestroyGrid();
}

// Start-up runs over several frames: the resource facade has to be initialised before the first
// template is asked for, and the stage root has to exist before the block and figure roots are
// hung below it.
engine::Task MapEditor::StartUp() {
  mainCamera = engine::Ref<engine::Camera>(engine::Camera::main(engine()));
  // The facade's update phase switches to Internet: the templates come from the installed packs.
  auto& facade = resources::ResourcesManager::GetInstance(engine());
  resources::ResourcesManager::m_LoadResourcesMode = host::ResourceMode::Local;
  // The flag lives in the coroutine's frame, so the callback's reference stays good while the loop
  // below waits for it.
  bool initialised = false;
  facade.StartTask(facade.Initialize([&initialised] { initialised = true; }));
  while (!initialised) co_await engine::NextFrame();
  Log::Info("资源管理器初始化>>>>");

  // Asks for the templates ahead of use, with no callback. A failed load is logged here already,
  // and for the block template it also sets blockTemplateMissing_, which Ready reports.
  for (std::string_view name : {kFrameTemplate, kBlockTemplate}) LoadTemplate(name, nullptr);
  for (const std::string& name : FigureTemplates()) LoadTemplate(name, nullptr);

  objRoot = engine::Ref<engine::GameObject>(
      &MakeRoot(engine(), "stage", nullptr, engine::Vector3(0, 0, 0)));
  LoadLines();
  // gridReady_ is set only after the cells have been built. If the block template does not load,
  // the callback does not run and Ready goes on refusing commands.
  LoadBlocks(nullptr, [this] { gridReady_ = true; });
  LoadPlants(nullptr);
  co_await engine::NextFrame();
  // LoadStage refuses to work until gridReady_ is set, which is why this mode waits for the grid
  // before it loads its stage.
  if (IsMapStoneMode) {
    OpenArtView();
    MapEditorBlock::isMapTest = true;
    SetDebugEdgeShow(true);
    while (!gridReady_) co_await engine::NextFrame();
    OnLoadStage(DEF_ID_STAGE_MAIN);
  }
  if (IsNewEditor) MapGestureHandler::SetInputEnabled(engine(), false);
}

// Both templates come through EditorAssets, so outside debug runs `art` is null and nothing is
// opened. The background is optional: the view opens without it, and it is handed to the stones
// component only when both exist.
void MapEditor::OpenArtView() {
  const auto art = std::dynamic_pointer_cast<engine::TemplateAsset>(
      GetEditorAssets(engine(), "Assets/Editor/TEST/ART_TEST"));
  const auto background = std::dynamic_pointer_cast<engine::TemplateAsset>(
      GetEditorAssets(engine(), "Assets/Arts/models/map/ART_BACKGROUND"));
  if (!art) return;
  auto view = art->Instantiate(engine(), nullptr);
  if (!view) return;
  engine().scenes().DontDestroyOnLoad(*view);
  auto* stones = view->GetComponent<MapEditorStones>();
  if (background) {
    auto made = background->Instantiate(engine(), view.get());
    if (stones != nullptr && made)
      stones->m_GoArtBackground = engine::Ref<engine::GameObject>(made.get());
  }
}

// Walks the figure folder and turns file paths into template names:
// "Arts/models/map/Plant/plant_1x2.prefab.json" below the data path becomes
// "Assets/Arts/models/map/Plant/plant_1x2". A missing folder sets `ec`, which ends the loop at
// once and gives an empty list.
std::vector<std::string> MapEditor::FigureTemplates() {
  // Template names by their project path, without the template extension.
  constexpr std::string_view kExtension = ".prefab.json";
  const fs::path assets(host::VelGlobal::dataPath);
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(assets / "Arts/models/map/Plant", ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string relative = it->path().lexically_relative(assets).generic_string();
    if (!it->is_regular_file() || !relative.ends_with(kExtension)) continue;
    names.push_back("Assets/" + relative.substr(0, relative.size() - kExtension.size()));
  }
  // Directory iteration has no fixed order; sorting makes the load order the same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

// The one way templates reach this class. `then` runs only with a loaded asset and only while the
// editor still exists; on failure the error is logged and `then` is dropped. Callers therefore
// capture a plain `this` and need no null check on the template, but must not count on `then`
// being called.
void MapEditor::LoadTemplate(
    std::string_view name,
    std::function<void(const std::shared_ptr<engine::TemplateAsset>&)> then) {
  auto& facade = resources::ResourcesManager::GetInstance(engine());
  // Packs name templates with their extension.
  const std::string path = std::string(name) + ".prefab.json";
  // The callback may come after the editor is destroyed. It tests this reference before it touches
  // a member or calls `then`, whose captured `this` would otherwise dangle.
  engine::Ref<MapEditor> self(this);
  facade.StartTask(facade.AsyncLoadResource(
      std::string(kMapPack), path,
      [self, name = std::string(name), then = std::move(then)](const auto& op) {
        auto asset = op->template GetAsset<engine::TemplateAsset>();
        if (!asset) Log::Error("资源加载失败: " + name);
        if (!asset && self && name == kBlockTemplate) self->blockTemplateMissing_ = true;
        if (!self || !then || !asset) return;
        then(asset);
      },
      false, ""));
}

MapEditorBlock* MapEditor::FindBlock(std::string_view key) const {
  const auto it = mBlocks.find(key);
  return it == mBlocks.end() ? nullptr : it->second.get();
}

// Goes from row and column to the key and from there to the block, so it knows only cells that
// BuildCells has entered in the tables for the current size.
MapEditorBlock* MapEditor::FindBlock(int row, int column) const {
  const auto it = mGridPosKey.find(GridCell{row, column});
  return it == mGridPosKey.end() ? nullptr : FindBlock(it->second);
}

void MapEditor::LoadBlocks(const StageFile* blockDatas, std::function<void()> then) {
  // Copied: the load may finish after the caller's data is gone.
  LoadBlockRows(blockDatas != nullptr ? std::make_shared<const StageFile>(*blockDatas) : nullptr,
                std::move(then));
}

void MapEditor::LoadBlockRows(std::shared_ptr<const StageFile> rows, std::function<void()> then) {
  // The root is made on demand because DestroyGrid removes it together with the blocks. Its depth
  // of -1 differs from the figures' root, which LoadPlants puts at -2 under the same parent.
  if (!objBlockRoot) {
    objBlockRoot = engine::Ref<engine::GameObject>(
        &MakeRoot(engine(), "blocks", objRoot.get(), engine::Vector3(0, 0, -1)));
  }
  LoadTemplate(kBlockTemplate, [this, rows, then = std::move(then)](const auto& blockTemplate) {
    BuildCells(*blockTemplate, rows.get());
    if (then) then();
  });
}

// Brings the grid to mapSize x mapSize cells: missing blocks are created, existing ones are kept,
// and when `blockDatas` is given its rows are written into the blocks. It removes nothing; surplus
// cells must have been taken out by ClearGridFor or DestroyGrid before.
void MapEditor::BuildCells(const engine::TemplateAsset& blockTemplate,
                           const StageFile* blockDatas) {
  const std::vector<std::string>& keys = CellKeys();
  // The key tables stand as they are while the size does not change.
  const bool newTables = cellTablesSize_ != mapSize;
  if (newTables) {
    mGridKeyPos.clear();
    mGridPosKey.clear();
    cellTablesSize_ = mapSize;
  }
  for (int i = 0; i < mapSize; ++i) {
    for (int j = 0; j < mapSize; ++j) {
      // Keys lie row by row: with a size of 10, row 2 and column 3 give index 2 * 10 + 3 = 23.
      const std::string& key = keys[static_cast<std::size_t>(i * mapSize + j)];
      if (newTables) {
        mRowLines.try_emplace(key, GridCell{i, j});
        // The two tables hold their pairs in opposite order: mGridKeyPos stores the column first,
        // while mGridPosKey is looked up with the row first. Swapping either would make FindBlock
        // by row and column return the mirrored cell.
        if (mGridKeyPos.try_emplace(key, GridCell{j, i}).second)
          mGridPosKey.emplace(GridCell{i, j}, key);
      }
      MapEditorBlock* existing = FindBlock(key);
      if (existing == nullptr) {
        auto object = blockTemplate.Instantiate(engine(), objBlockRoot.get());
        if (!object) continue;
        // The object's name is data, not just a label: SaveStage takes the cell's key from it.
        object->setName(key);
        object->transform().setLocalPosition(lattice.CellPosition(mapSize, i, j));
        object->transform().setLocalScale({1, 1, 1});
        LinkCell(*object, *this, key);
        existing = &object->AddComponent<MapEditorBlock>();
        mBlocks[key] = engine::Ref<MapEditorBlock>(existing);
      }
      MapEditorBlock& block = *existing;
      // Written for kept blocks as well, since outlines, the A/B pattern and the design import go
      // by the row and column within the current size.
      block._i = i;
      block._j = j;
      // Without stage data the block's content is left alone. This is how enlarging the map keeps
      // what has been painted.
      if (blockDatas == nullptr) continue;
      const StageFile::Row* found = blockDatas->Find(key);
      // A stage row whose key is not a key of this grid can still be matched by its indexes. The
      // pair of old and new key is remembered because the figures in the file use the old key too,
      // and LoadPlants has to send them to the new one.
      if (found == nullptr) {
        found = blockDatas->FindByIndex(i, j);
        if (found != nullptr) {
          mOldNewBlock[found->key] = key;
          Log::Info("oldKey=" + found->key + ", newKey=" + key);
        }
      }
      if (found != nullptr) FillBlock(block, *found);
    }
  }
}

// Makes the key list once per size and hands out the same list until mapSize changes. The order,
// row by row, is what BuildCells indexes into. The reference is to the member, so a later call
// with another size changes the list under it.
const std::vector<std::string>& MapEditor::CellKeys() {
  if (cellKeysSize_ != mapSize) {
    cellKeys_.clear();
    cellKeys_.reserve(static_cast<std::size_t>(mapSize) * static_cast<std::size_t>(mapSize));
    for (int i = 0; i < mapSize; ++i)
      for (int j = 0; j < mapSize; ++j) cellKeys_.push_back(lattice.CellKey(mapSize, i, j));
    cellKeysSize_ = mapSize;
  }
  return cellKeys_;
}

// Copies the file's values only and redraws nothing; LoadStage refreshes the kept blocks
// afterwards. Lock and the two event cells may be absent from a row, and then the block's present
// value stays, which is why kept blocks are reset before they are filled.
void MapEditor::FillBlock(MapEditorBlock& block, const StageFile::Row& row) {
  block.index = row.index;
  block.blockID = row.blockID;
  block.blockGroup = row.blockGroup;
  block.blockHP = row.blockHP;
  block.blockState = static_cast<BlockState>(row.blockState);
  if (row.lock) block.blockLock = *row.lock;
  if (row.plus) block.blockPlus = *row.plus;
  if (row.plusItem) block.blockItemPlus = *row.plusItem;
}

// Places the lattice for the current mapSize, reusing lines that exist. The size is read when the
// template arrives, not when the call is made.
void MapEditor::LoadLines() {
  if (!objLineRoot) {
    objLineRoot = engine::Ref<engine::GameObject>(
        &MakeRoot(engine(), "lines", nullptr, engine::Vector3(0, 0, 0)));
  }
  LoadTemplate(kLineTemplate, [this](const auto& lineTemplate) {
    // A grid of n cells has n + 1 lines in each direction, hence the `<=`: a size of 10 gives k
    // from 0 to 10, or 22 lines in pairs of two directions.
    for (int k = 0; k <= mapSize; ++k) {
      auto& pair = mLines[k];
      for (int n = 0; n < 2; ++n) {
        if (!pair[n]) {
          auto object = lineTemplate->Instantiate(engine(), objLineRoot.get());
          auto* line = object ? object->template GetComponent<engine::LineRenderer>() : nullptr;
          // The slot stays empty when no line could be made, so the next LoadLines tries it again.
          if (line == nullptr) continue;
          object->transform().setLocalPosition({0, 0, 0});
          object->transform().setLocalScale({1, 1, 1});
          line->startWidth = 0.05f;
          line->endWidth = 0.05f;
          line->setPositionCount(2);
          pair[n] = engine::Ref<engine::LineRenderer>(line);
        }
        const auto [a, b] = lattice.LatticeLine(mapSize, k, n == 1);
        pair[n]->SetPosition(0, a);
        pair[n]->SetPosition(1, b);
      }
    }
  });
}

// Draws the stage's limit as a red line through `points`. An empty list returns before anything is
// touched; during a stage load, DestroyOverlays has already removed the previous line.
void MapEditor::LoadLimitLines(const std::vector<engine::Vector3>& points) {
  if (points.empty()) return;
  // Holds its own copy of the points, because it may run in the template's callback after the
  // caller's vector is gone.
  const auto apply = [points](engine::LineRenderer& line) {
    line.setPositionCount(static_cast<int>(points.size()));
    for (std::size_t n = 0; n < points.size(); ++n)
      line.SetPosition(static_cast<int>(n), points[n]);
  };
  if (m_LineLimits) {
    apply(*m_LineLimits.get());
    return;
  }
  LoadTemplate(kLimitTemplate, [this, apply](const auto& limitTemplate) {
    // Looked at again on arrival: another request may have made the line in the meantime, and a
    // second object would then stay on the map with no reference to remove it by.
    if (m_LineLimits || !objLineRoot) return;
    auto object = limitTemplate->Instantiate(engine(), objLineRoot.get());
    auto* line = object ? object->template GetComponent<engine::LineRenderer>() : nullptr;
    if (line == nullptr) return;
    object->transform().setLocalPosition({0, 0, 0});
    object->transform().setLocalScale({1, 1, 1});
    line->startWidth = 0.05f;
    line->endWidth = 0.05f;
    line->startColor = engine::Color(1, 0, 0, 1);
    line->endColor = engine::Color(1, 0, 0, 1);
    apply(*line);
    m_LineLimits = engine::Ref<engine::LineRenderer>(line);
  });
}

// Takes away what lies over the grid and forgets the selected blocks. DestroyGrid and ClearGridFor
// both run it first, while the blocks are still there.
void MapEditor::DestroyOverlays() {
  // The frame may sit on a block; it outlives the grid.
  if (objBlockFrame) {
    // The frame has to leave its block before that block is destroyed, or it would be destroyed as
    // its child.
    objBlockFrame->transform().SetParent(nullptr, false);
    objBlockFrame->SetActive(false);
  }
  if (m_LineLimits) m_LineLimits->gameObject().Destroy();
  m_LineLimits = {};
  for (auto& [key, plant] : mPlants)
    if (plant) plant->gameObject().Destroy();
  mPlants.clear();
  // With the selections emptied, hit points still being typed and savePlusEvent do nothing instead
  // of changing a block of the previous grid.
  currentSeletedBlock = {};
  currentSeletedBlockPlus = {};
}

void MapEditor::DestroyGrid() {
  DestroyOverlays();
  for (auto& [k, pair] : mLines)
    for (auto& line : pair)
      if (line) line->gameObject().Destroy();
  mLines.clear();
  // The blocks go with their root in one step: one by one, each would be taken out of a list
  // of thousands of siblings. The root is made again when the grid is built.
  if (objBlockRoot) objBlockRoot->Destroy();
  objBlockRoot = {};
  for (auto& [key, block] : mBlocks)
    if (block) block->gameObject().Destroy();
  mBlocks.clear();
}

// Prepares the grid for a stage of `size` and returns the blocks that stay, reset to be filled
// again. It compares `size` with mapSize, so the caller must change mapSize only afterwards. Going
// from 10 to 8, the lines numbered 9 and 10 go, those from 0 to 8 stay, and so do the blocks whose
// keys also occur in the smaller grid.
std::vector<engine::Ref<MapEditorBlock>> MapEditor::ClearGridFor(int size) {
  DestroyOverlays();
  // Lattice lines are placed again by LoadLines; only those past the new size go.
  for (auto it = mLines.upper_bound(size); it != mLines.end(); it = mLines.erase(it))
    for (auto& line : it->second)
      if (line) line->gameObject().Destroy();
  // The cells of another size: a grid of the same size keeps every block.
  std::unordered_set<std::string> cells;
  // For an unchanged size the set stays empty; the test in the loop below then passes on the size
  // alone and does not ask the set.
  if (size != mapSize) {
    cells.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
      for (int j = 0; j < size; ++j) cells.insert(lattice.CellKey(size, i, j));
  }
  // Building thousands of block objects, and destroying the old ones, was most of a load.
  std::vector<engine::Ref<MapEditorBlock>> kept;
  kept.reserve(mBlocks.size());
  for (auto it = mBlocks.begin(); it != mBlocks.end();) {
    MapEditorBlock* block = it->second.get();
    if (block != nullptr && (size == mapSize || cells.contains(it->first))) {
      // Clears the previous stage's values, since a cell without a row in the new file is not
      // written by FillBlock. The caller must call Refresh on the returned blocks after filling
      // them.
      block->Reset();
      kept.push_back(it->second);
      ++it;
      continue;
    }
    if (block != nullptr) block->gameObject().Destroy();
    it = mBlocks.erase(it);
  }
  return kept;
}

// Gate for commands that need the grid. It tells apart a start that is still running, where trying
// again helps, and a block template that failed to load, where it does not.
bool MapEditor::Ready(std::string_view command) const {
  if (gridReady_) return true;
  if (blockTemplateMissing_) {
    Log::Error("###### " + std::string(command) + ": the editor has no grid: the block template " +
               std::string(kBlockTemplate) + " did not load from " + std::string(kMapPack));
  } else {
    Log::Warning("###### " + std::string(command) + ": the editor is still starting, try again");
  }
  return false;
}

// Starts an empty stage with the default size. Unlike a stage load it drops the blocks instead of
// reusing them.
void MapEditor::Clean() {
  if (!Ready("new stage")) return;
  DestroyGrid();
  mOldNewBlock.clear();
  // Must come after the old grid is gone and before the loads below, which take their extent from
  // it.
  mapSize = 10;
  LoadLines();
  LoadBlocks(nullptr);
  LoadPlants(nullptr);
}

// Enlarges the map and keeps its content; it does not shrink it. Text that is no integer reads as
// 0, so with a size of 10 both "8" and "abc" return without a change, while "12" adds the missing
// lines and cells.
void MapEditor::OnSetMapSize(std::string_view strSize) {
  if (!Ready("map size")) return;
  const int size = EditorInt(strSize, 0);
  if (size <= mapSize) return;
  if (size > kMaxMapSize) {
    Log::Error("###### map size " + std::to_string(size) + " is larger than " +
               std::to_string(kMaxMapSize));
    return;
  }
  mapSize = size;
  LoadLines();
  LoadBlocks(nullptr);
}

// Passing true hides the figures and the lattice, leaving the blocks alone in view. The figures'
// root is found by the name "plants", which must stay the one LoadPlants gives it.
void MapEditor::SetDebugEdgeShow(bool isDebug) {
  if (objRoot) {
    if (engine::Transform* plants = objRoot->transform().Find("plants"))
      plants->gameObject().SetActive(!isDebug);
  }
  if (objLineRoot) objLineRoot->SetActive(!isDebug);
}

void MapEditor::BrushBlockUIState(bool b, int type) {
  for (auto& [key, block] : mBlocks) {
    if (!block || block->blockID <= 0) continue;
    block->SetUIState(b, type);
    block->UpdateBlock();
  }
}

// Hides the frame left by the HP brush. When no frame exists yet, this call is also what starts
// loading it, so that it can be there by the first HP click.
void MapEditor::OnSetBrushType(BrushType type) {
  SetObjBlockFrame(false, nullptr);
  brushType = type;
}

// Handles a click on a block or a figure, as both carry their cell's key. It records the cell's
// position, row and column, then hands the key to the brush in use. An object without the key
// component is ignored.
void MapEditor::onClick(engine::GameObject& sender) {
  Log::Info("onClick=" + sender.name());
  auto* data = sender.GetComponent<services::CommonUserData>();
  if (data == nullptr) return;
  // A copy is needed: the click may have hit a figure, and the Plant brush can destroy that
  // figure, along with the component that owns this text, while the key is still in use.
  const std::string key = data->strValue;
  if (const auto position = PositionKey::Parse(key))
    currentBlockPosition = {static_cast<float>(position->first),
                            static_cast<float>(position->second)};
  if (const auto it = mRowLines.find(key); it != mRowLines.end()) {
    currentBlockX = it->second.row;
    currentBlockY = it->second.column;
  }
  // Held left Control turns a brush into its eraser: it writes 0, or Active for the state brush,
  // in place of the chosen value.
  const bool clearing = engine().input().GetKey(engine::KeyCode::LeftControl);
  switch (brushType) {
    case BrushType::None:
      break;
    case BrushType::Block:
      BrushBlockID(key, clearing ? 0 : brushBlockID);
      break;
    case BrushType::State:
      BrushBlockState(key, clearing ? BlockState::Active : brushBlockState);
      break;
    case BrushType::Group:
      BrushBlockGroup(key, clearing ? 0 : brushGroupID);
      break;
    case BrushType::HP:
      // Typed text that is no integer, the empty text included, sets the hit points to 0.
      BrushBlockHP(key, clearing ? 0 : EditorInt(keypadInputString, 0));
      break;
    case BrushType::Plant:
      BrushPlant(key, clearing ? 0 : brushPlantID);
      break;
    case BrushType::Lock:
      // The lock number is taken from the group brush's value; there is no separate one for locks.
      BrushBlockLock(key, clearing ? 0 : brushGroupID);
      break;
    case BrushType::Plus:
      // Erasing changes the block at once. A plain click only selects the block and shows its
      // events; they are written when savePlusEvent is called.
      if (clearing) {
        if (MapEditorBlock* block = FindBlock(key)) BrushBlockPlus(*block, "", "");
      } else {
        SelectBlockPlus(key);
      }
      break;
  }
}

// Dragging paints: the object reported as sender is treated as if it had been clicked.
void MapEditor::onDraging(engine::GameObject& sender, engine::GameObject& /*target*/) {
  onClick(sender);
}

// Paints a block kind, or empties the cell when `id` is below 1. Unlike the brushes below it also
// accepts an empty cell, as this is how a cell gets its block.
void MapEditor::BrushBlockID(std::string_view key, int id) {
  MapEditorBlock* block = FindBlock(key);
  if (block == nullptr) return;
  block->blockID = id;
  // The old outline belongs to the old kind. It stays at 0 until updateCornerInf works out the
  // mask again.
  block->blockEdge = 0;
  // A figure cannot stand on an empty cell, so it goes with the block. The entry is erased too,
  // even when its object is already gone.
  if (id < 1) {
    if (const auto it = mPlants.find(key); it != mPlants.end()) {
      if (it->second) it->second->gameObject().Destroy();
      mPlants.erase(it);
    }
  }
  block->UpdateBlock();
}

// Like the group, lock and HP brushes, this leaves cells without a block untouched, so no values
// gather on cells that are not saved.
void MapEditor::BrushBlockState(std::string_view key, BlockState state) {
  MapEditorBlock* block = FindBlock(key);
  if (block == nullptr || block->blockID <= 0) return;
  block->blockState = state;
  block->UpdateBlock();
}

void MapEditor::BrushBlockGroup(std::string_view key, int group) {
  MapEditorBlock* block = FindBlock(key);
  if (block == nullptr || block->blockID <= 0) return;
  block->blockGroup = group;
  block->UpdateBlock();
}

void MapEditor::BrushBlockLock(std::string_view key, int lock) {
  MapEditorBlock* block = FindBlock(key);
  if (block == nullptr || block->blockID <= 0) return;
  block->blockLock = lock;
  block->UpdateBlock();
}

// Sets the hit points, frames the block and remembers it, so that digits typed afterwards reach
// the same block through the overload below without another click.
void MapEditor::BrushBlockHP(std::string_view key, int hp) {
  MapEditorBlock* block = FindBlock(key);
  if (block == nullptr || block->blockID <= 0) return;
  SetObjBlockFrame(true, &block->gameObject());
  block->SetHP(hp);
  block->UpdateBlock();
  currentSeletedBlock = engine::Ref<MapEditorBlock>(block);
}

void MapEditor::BrushBlockHP(int hp) {
  MapEditorBlock* block = currentSeletedBlock.get();
  // Null when no block is selected, for instance after the grid was cleared.
  if (block == nullptr) return;
  block->SetHP(hp);
  block->UpdateBlock();
}

void MapEditor::BrushBlockPlus(MapEditorBlock& block, std::string strPlus,
                               std::string strItemPlus) {
  if (block.blockID <= 0) return;
  block.SetPlus(std::move(strPlus), std::move(strItemPlus));
  block.UpdateBlock();
}

// Opens a block's events in the panel. A cell without a block drops the selection, so that a later
// save cannot write to the block chosen before.
void MapEditor::SelectBlockPlus(std::string_view key) {
  MapEditorBlock* block = FindBlock(key);
  if (block == nullptr || block->blockID <= 0) {
    currentSeletedBlockPlus = {};
    return;
  }
  MapEditorPanel* ui = panel();
  // A block without events takes over what the panel shows at the moment, which lets the same
  // events be carried from block to block. If the panel is empty too, the block gets the sample
  // entry "id#event" as a pattern to fill in. Either way the text is stored in the block itself
  // and not merely displayed.
  if (block->blockPlus.empty() && block->blockItemPlus.empty()) {
    const std::string p = ui != nullptr ? ui->GetPlusEventByUI(0) : std::string();
    const std::string q = ui != nullptr ? ui->GetPlusEventByUI(1) : std::string();
    if (p.empty() && q.empty()) {
      block->blockPlus = "";
      block->blockItemPlus = "id#event";
    } else {
      block->blockPlus = p;
      block->blockItemPlus = q;
    }
  }
  if (ui != nullptr) ui->UpdatePlusEvents(block->getPlusCombine());
  currentSeletedBlockPlus = engine::Ref<MapEditorBlock>(block);
}

// Writes the panel's two texts into the block last selected: field 0 is Plus, field 1 is PlusItem,
// the same order SelectBlockPlus reads them in.
void MapEditor::savePlusEvent() {
  MapEditorBlock* block = currentSeletedBlockPlus.get();
  MapEditorPanel* ui = panel();
  if (block == nullptr || ui == nullptr) return;
  BrushBlockPlus(*block, ui->GetPlusEventByUI(0), ui->GetPlusEventByUI(1));
}

// Shows the single frame on `parent`, or hides it. The call that finds no frame only starts the
// load and does not keep its arguments: the frame arrives hidden, and a later call shows it.
void MapEditor::SetObjBlockFrame(bool active, engine::GameObject* parent) {
  if (!objBlockFrame) {
    LoadTemplate(kFrameTemplate, [this](const auto& frameTemplate) {
      // Several calls may have asked before the first answer came; only the first answer makes a
      // frame.
      if (objBlockFrame) return;
      auto object = frameTemplate->Instantiate(engine(), nullptr);
      if (!object) return;
      object->SetActive(false);
      objBlockFrame = engine::Ref<engine::GameObject>(object.get());
    });
    return;
  }
  objBlockFrame->SetActive(active);
  if (active && parent != nullptr) {
    // The frame is moved from block to block, so its local position, rotation and scale are set
    // anew to fit the new parent exactly.
    objBlockFrame->transform().SetParent(&parent->transform(), false);
    objBlockFrame->transform().setLocalPosition({0, 0, 0});
    objBlockFrame->transform().setLocalRotation(engine::Quaternion::Identity);
    objBlockFrame->transform().setLocalScale({1, 1, 1});
  }
}

// Places a figure at a map position. The template is chosen by the item's "Volume" cell and
// arrives by callback, so mPlants has the figure only after that. If there is no template for the
// volume, LoadTemplate logs it and no figure appears.
void MapEditor::CreatePlant(int plantID, float nX, float nY, int boxID) {
  const ConfigRow* item = MapEditorDataManger::GetInstance(engine()).GetPlantInfo(plantID);
  const std::string volume(item != nullptr ? item->Get("Volume") : "");
  // Splits the volume at the bar: "2|3" gives width "2" and height "3" and so the template
  // "plant_2x3".
  const std::size_t bar = volume.find('|');
  const std::string width = volume.substr(0, bar);
  const std::string height = bar == std::string::npos ? "" : volume.substr(bar + 1);
  const std::string name = "Assets/Arts/models/map/Plant/plant_" + width + "x" + height;
  LoadTemplate(name, [this, plantID, nX, nY, boxID](const auto& plantTemplate) {
    if (!objPlantRoot) return;
    const std::string key = PositionKey::Make(nX, nY);
    auto object = plantTemplate->Instantiate(engine(), objPlantRoot.get());
    if (!object) return;
    object->setName(key);
    object->transform().setLocalRotation(engine::Quaternion::Identity);
    // Depth grows with the height on the map: a figure at y = 5 gets z = 0.5, one at y = 10 gets z
    // = 1, so figures in different rows do not share a depth.
    object->transform().setLocalPosition({nX, nY, nY / 10});
    object->transform().setLocalScale({1, 1, 1});
    LinkCell(*object, *this, key);
    auto& plant = object->template AddComponent<MapEditorPlant>();
    // Both IDs have to be set before UpdateUI3D, which is called to show the figure.
    plant.plantID = plantID;
    plant.boxID = boxID;
    plant.UpdateUI3D();
    auto& entry = mPlants[key];
    // A figure placed while another was on its way replaces it on the map too.
    if (entry && entry.get() != &plant) entry->gameObject().Destroy();
    entry = engine::Ref<MapEditorPlant>(&plant);
  });
}

// With plantShowType 2 the brush sets the box ID of a figure that is already there and does
// nothing on a cell without one. With other values it removes the old figure and, for an ID above
// 0, places a new one; an ID of 0 therefore just erases.
void MapEditor::BrushPlant(std::string_view strPos, int plantID) {
  if (const auto it = mPlants.find(strPos); it != mPlants.end()) {
    MapEditorPlant* plant = it->second.get();
    if (plantShowType == 2) {
      if (plant != nullptr) {
        plant->boxID = plantID;
        plant->UpdateUI3D();
      }
    } else {
      if (plant != nullptr) plant->gameObject().Destroy();
      mPlants.erase(it);
    }
  }
  if (plantShowType == 2 || plantID <= 0) return;
  const MapEditorBlock* block = FindBlock(strPos);
  // A figure needs a block below it, and one that is not in the Filling state. The check follows
  // the removal, so a click on an unsuitable cell still takes an old figure away.
  if (block == nullptr || block->blockID <= 0 || block->blockState == BlockState::Filling) return;
  if (const auto position = PositionKey::Parse(strPos))
    CreatePlant(plantID, static_cast<float>(position->first), static_cast<float>(position->second),
                0);
}

// Replaces the figures on the map with those given; null leaves the map without figures. For a
// stage, BuildCells must have run before, as it fills mOldNewBlock.
void MapEditor::LoadPlants(const PlantDatas* plantDatas) {
  if (!objPlantRoot) {
    objPlantRoot = engine::Ref<engine::GameObject>(
        &MakeRoot(engine(), "plants", objRoot.get(), engine::Vector3(0, 0, -2)));
  }
  for (auto& [key, plant] : mPlants)
    if (plant) plant->gameObject().Destroy();
  mPlants.clear();
  if (plantDatas == nullptr) return;
  for (const StageFile::Figure& figure : *plantDatas) {
    // The figure follows its block: if the block's row was matched by its indexes, the file's key
    // is exchanged for the key of the cell that took the row. A key that does not parse as a
    // position is skipped.
    const auto moved = mOldNewBlock.find(figure.key);
    const std::string& target = moved != mOldNewBlock.end() ? moved->second : figure.key;
    if (const auto position = PositionKey::Parse(target))
      CreatePlant(figure.plantID, static_cast<float>(position->first),
                  static_cast<float>(position->second), figure.boxID);
  }
}

}  // namespace mapeditor

namespace mapeditor {

// Works out which sides of each block carry an outline. A block starts with all four sides and
// loses those where the neighbour closes the side. Empty cells and blocks whose kind keeps its own
// mask are passed over.
void MapEditor::updateCornerInf(
    const std::map<std::string, engine::Ref<MapEditorBlock>, std::less<>>& tBlocks) {
  const MapEditorDataManger& tables = MapEditorDataManger::GetInstance(engine());
  // What a kind means for outlines, looked up once per kind: whether it keeps its own mask
  // ("GouBian" above 0), and whether a neighbour of that kind closes a side (it has the column
  // with a value of 0 or less; a value that is no integer counts as 0).
  struct KindEdges {
    bool keeps = false;
    bool closes = false;
  };
  std::unordered_map<int, KindEdges> kinds;
  const auto edgesOf = [&](int blockID) -> const KindEdges& {
    const auto [it, added] = kinds.try_emplace(blockID);
    if (added) {
      if (const ConfigRow* kind = tables.GetBlockInfo(blockID)) {
        // A "GouBian" of 1 gives keeps = true and closes = false; 0 gives the reverse. A kind
        // without the column, or one missing from the table, has both false: its outline is worked
        // out, but it closes no side of its neighbours.
        const int gouBian = kind->GetInt("GouBian").value_or(0);
        it->second = {gouBian > 0, kind->Has("GouBian") && gouBian <= 0};
      }
    }
    // References to the map's elements stay valid when later kinds are added, so returning one is
    // sound.
    return it->second;
  };
  // The set's block of every grid cell, by row and column (a block knows its cell).
  const int rows = mapSize;
  const int columns = mapSize;
  const auto inGrid = [&](const MapEditorBlock& block) {
    return block._i >= 0 && block._j >= 0 && block._i < rows && block._j < columns;
  };
  // One slot per cell, null at first, found at row * columns + column. It spares a key lookup for
  // each neighbour asked about.
  std::vector<const MapEditorBlock*> cells(static_cast<std::size_t>(rows) *
                                           static_cast<std::size_t>(columns));
  for (const auto& [key, ref] : tBlocks)
    if (const MapEditorBlock* block = ref.get(); block != nullptr && inGrid(*block))
      cells[static_cast<std::size_t>(block->_i * columns + block->_j)] = block;
  // Whether a neighbour closes the side it shares with a block.
  const auto closes = [&](int row, int column) {
    // Beyond the border nothing closes a side, so blocks at the edge of the map keep their outer
    // outline.
    if (row < 0 || column < 0 || row >= rows || column >= columns) return false;
    const MapEditorBlock* other = cells[static_cast<std::size_t>(row * columns + column)];
    // Empty cells and blocks in the Filling state count as open, so the block next to them keeps
    // its outline there.
    if (other == nullptr || other->blockID <= 0 || other->blockState == BlockState::Filling)
      return false;
    return edgesOf(other->blockID).closes;
  };
  for (const auto& [key, ref] : tBlocks) {
    MapEditorBlock* block = ref.get();
    if (block == nullptr || block->blockID <= 0) continue;
    if (edgesOf(block->blockID).keeps) continue;
    int edge = MapEditorBlock::kEdgeLeft | MapEditorBlock::kEdgeTop | MapEditorBlock::kEdgeRight |
               MapEditorBlock::kEdgeBottom;
    if (inGrid(*block)) {
      const int row = block->_i;
      const int column = block->_j;
      // Rows grow downwards here: row - 1 is the top neighbour and row + 1 the bottom one. Each
      // side is taken off at most once, so subtracting its flag is enough.
      if (closes(row, column - 1)) edge -= MapEditorBlock::kEdgeLeft;
      if (closes(row - 1, column)) edge -= MapEditorBlock::kEdgeTop;
      if (closes(row, column + 1)) edge -= MapEditorBlock::kEdgeRight;
      if (closes(row + 1, column)) edge -= MapEditorBlock::kEdgeBottom;
    }
    block->SetEdge(edge);
  }
}

// Recolours the blocks in a chequered pattern, using the "A" and "B" variants of their kinds,
// after bringing the outlines up to date. Kinds with "GouBian" above 0 or without a table row are
// left as they are.
void MapEditor::BrushBlockAB() {
  updateCornerInf(mBlocks);
  const MapEditorDataManger& tables = MapEditorDataManger::GetInstance(engine());
  for (const auto& [key, ref] : mBlocks) {
    MapEditorBlock* block = ref.get();
    if (block == nullptr || block->blockID <= 0) continue;
    const ConfigRow* kind = tables.GetBlockInfo(block->blockID);
    if (kind == nullptr || kind->GetInt("GouBian").value_or(0) > 0) continue;
    // Row and column both even or both odd means "B": cell (2, 4) takes "B" and cell (2, 3) takes
    // "A", so cells that share a side get different variants.
    const bool same = (block->_i % 2) == (block->_j % 2);
    // A kind without a usable variant keeps its ID rather than emptying the cell.
    const int variant = kind->GetInt(same ? "B" : "A").value_or(block->blockID);
    if (variant == block->blockID) continue;
    block->blockID = variant;
    block->UpdateBlock();
  }
}

}  // namespace mapeditor

namespace mapeditor {

// Tells the panel how a command ended. Success sends an empty text, which replaces an earlier
// failure message; a failure adds the first logged error after a colon when there is one.
void MapEditor::Notice(bool ok, const std::string& failure, const std::string& error) {
  MapEditorPanel* ui = panel();
  if (ui == nullptr) return;
  ui->ShowNotice(ok ? std::string() : error.empty() ? failure : failure + ": " + error);
}

// The error catcher has to exist before LoadStage runs, since it sees only what is logged during
// its lifetime. True means that the stage was read and accepted; the blocks may still be waiting
// for their template.
bool MapEditor::OnLoadStage(int stageID) {
  const FirstLoggedError error;
  const bool ok = LoadStage(stageID);
  Notice(ok, "关卡 " + std::to_string(stageID) + " 读取失败，未载入", error.text());
  return ok;
}

// Loads in two parts. Everything that can be refused is checked and read first, so a failed load
// leaves the present grid as it is; after that the grid is cleared, resized and filled.
bool MapEditor::LoadStage(int stageID) {
  if (!Ready("load stage " + std::to_string(stageID))) return false;
  MapEditorDataManger& tables = MapEditorDataManger::GetInstance(engine());
  const ConfigRow* stage = tables.GetStageInfo(stageID);
  if (stage == nullptr) {
    Log::Error("###### stageId error : " + std::to_string(stageID));
    return false;
  }
  // A missing or non-numeric size becomes 0 and is refused by the range check just like a size
  // that is too large.
  const int size = stage->GetInt("Size").value_or(0);
  if (size < 1 || size > kMaxMapSize) {
    Log::Error("###### stage " + std::to_string(stageID) + " has a map size of " +
               std::string(stage->Get("Size")) + "; it must lie from 1 to " +
               std::to_string(kMaxMapSize));
    return false;
  }
  const std::vector<engine::Vector3> limit = VectorText::ParseList(stage->Get("MapLimit"));
  std::optional<StageFile> file = tables.ReadStageFile(stageID);
  if (!file) return false;
  // Only now, with everything read, is the grid replaced.
  std::vector<engine::Ref<MapEditorBlock>> kept = ClearGridFor(size);
  mOldNewBlock.clear();
  // Set between the two users of the size: ClearGridFor needed the old value to compare with, and
  // the loads below build to the new one.
  mapSize = size;
  LoadLines();
  LoadLimitLines(limit);
  // Shared, because both the cell building and the callback below use the file after this function
  // may have returned.
  auto rows = std::make_shared<const StageFile>(std::move(*file));
  // Stage files keep no outline masks the grid reads back: the outlines are worked out anew.
  LoadBlockRows(rows, [this, rows, kept = std::move(kept)] {
    // The order matters: outlines need the whole grid filled, and the figures need the key changes
    // noted while it was filled. The kept blocks come last, so that they are redrawn with their
    // final values and outlines.
    updateCornerInf(mBlocks);
    LoadPlants(&rows->figures());
    for (const auto& block : kept)
      if (block) block->Refresh();
  });
  return true;
}

void MapEditor::OnImportOldStage(int stageID) {
  MapEditorDataManger& tables = MapEditorDataManger::GetInstance(engine());
  if (tables.GetStageInfo(stageID) == nullptr) {
    Log::Error("###### stageId error : " + std::to_string(stageID));
    return;
  }
  tables.ReadStageFile(stageID);
}

// Paints the design file over the present grid. Cells with a value of 0 keep what they have, so
// the design adds to a stage and does not replace it.
void MapEditor::OnLoadDesign() {
  if (!Ready("design import")) return;
  const fs::path file =
      fs::path(host::VelGlobal::DataConfigPath(resources::ResourcesManager::m_LoadResourcesMode)) /
      "__design.CSV";
  const std::optional<DesignFile> design = DesignFile::Read(file);
  if (!design) return;
  const int size = design->MapSize();
  Log::Info("地图尺寸=" + std::to_string(size));
  // This only enlarges the map. A design smaller than the present map leaves the size alone and
  // covers its first rows and columns.
  OnSetMapSize(std::to_string(size));
  // The first block of each row and column, among all blocks.
  std::map<GridCell, std::string> byCell;
  for (const auto& [key, block] : mBlocks)
    if (block) byCell.try_emplace(GridCell{block->_i, block->_j}, key);
  const auto& lines = design->cells();
  for (std::size_t r = 0; r < lines.size(); ++r) {
    for (std::size_t c = 0; c < lines[r].size(); ++c) {
      const int value = lines[r][c];
      if (value <= 0) continue;
      const auto it = byCell.find(GridCell{static_cast<int>(r), static_cast<int>(c)});
      // A design cell for which no block was found is skipped.
      if (it == byCell.end()) continue;
      // The block must be painted before the item, because BrushPlant refuses a cell without one.
      // A value of 1 stops after the block; 5 goes on to place item 5.
      BrushBlockID(it->second, MapEditorDataManger::kDesignBlock);
      if (value >= 2) BrushPlant(it->second, value);
    }
  }
}

// As with loading, the error catcher must be made before the save so that the panel can show the
// first reason for a failure.
bool MapEditor::OnSave(const std::string& stageName, int stageID, int section,
                       const std::string& path) {
  const FirstLoggedError error;
  const bool ok = SaveStage(stageName, stageID, section, path);
  Notice(ok, "关卡 " + std::to_string(stageID) + " 未保存", error.text());
  return ok;
}

// Gathers the stage from the scene objects, not from the file it was loaded from, and passes it to
// the saver component. Only cells with a block and figures with an item ID above 0 go into the
// snapshot.
bool MapEditor::SaveStage(const std::string& stageName, int stageID, int section,
                          const std::string& path) {
  if (!Ready("save stage " + std::to_string(stageID)) || !objRoot) return false;
  StageSnapshot stage;
  std::vector<MapEditorBlock*> saved;
  if (objBlockRoot) {
    for (const auto& child : objBlockRoot->children()) {
      auto* block = child->GetComponent<MapEditorBlock>();
      if (block == nullptr || block->blockID <= 0) continue;
      const std::string& key = child->name();
      // The key is cut at its first underscore: "12_34" gives x "12" and y "34". Without an
      // underscore the whole key becomes x and y stays empty.
      const std::size_t mark = key.find('_');
      StageSnapshot::Block& row = stage.blocks.emplace_back();
      row.index = block->index;
      row.key = key;
      row.x = key.substr(0, mark);
      row.y = mark == std::string::npos ? std::string() : key.substr(mark + 1);
      row.blockID = block->blockID;
      row.blockGroup = block->blockGroup;
      row.blockState = static_cast<int>(block->blockState);
      row.blockHP = block->blockHP;
      row.blockEdge = block->blockEdge;
      row.blockLock = block->blockLock;
      row.blockPlus = block->blockPlus;
      row.blockItemPlus = block->blockItemPlus;
      row.row = block->_i;
      row.column = block->_j;
      // Added once for each snapshot row, so entry n here belongs to stage.blocks[n]. The loop
      // that hands the indexes back after the save relies on this; skipping a block in only one of
      // the two lists would shift them.
      saved.push_back(block);
    }
  }
  // Hidden figures too: hiding them is only a view.
  if (objPlantRoot) {
    for (const auto& child : objPlantRoot->children()) {
      const auto* plant = child->GetComponent<MapEditorPlant>();
      if (plant == nullptr || plant->plantID <= 0) continue;
      // Figures are stored under their object's name, which CreatePlant set to the position key.
      stage.figures[child->name()] = {plant->plantID, plant->boxID};
    }
  }
  // If the camera is gone, the snapshot keeps its default view and the save goes on.
  if (engine::Camera* camera = mainCamera.get()) {
    const engine::Vector3 at = camera->transform().position();
    stage.camera = {at.x, at.y, camera->orthographicSize};
  }
  // The saver is a component of the stage root. It is added on the first save and reused
  // afterwards.
  auto* saver = objRoot->GetComponent<MapEditorSaveStage>();
  if (saver == nullptr) saver = &objRoot->AddComponent<MapEditorSaveStage>();
  const bool done = saver->Save(stageName, stageID, mapSize, section, path, stage);
  // Blocks keep the indexes the save gave them.
  for (std::size_t n = 0; n < saved.size(); ++n) saved[n]->index = stage.blocks[n].index;
  return done;
}

}  // namespace mapeditor
