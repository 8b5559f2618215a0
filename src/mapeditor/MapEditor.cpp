#include "mapeditor/MapEditor.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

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
#include "mapeditor/EditorAssets.h"
#include "mapeditor/EditorTables.h"
#include "mapeditor/MapEditorBlock.h"
#include "mapeditor/MapEditorPanel.h"
#include "mapeditor/MapEditorPlant.h"
#include "mapeditor/MapEditorStones.h"
#include "mapeditor/MapGestureListener.h"
#include "mapeditor/NumberTextStandIn.h"
#include "resources/ResourcesManager.h"
#include "services/CommonUserData.h"

namespace mapeditor {
namespace {

namespace fs = std::filesystem;
using engine::Log;

// The two numbers of a position key; none when it does not split into two numbers.
std::optional<engine::Vector2> KeyPosition(std::string_view key) {
  const std::size_t split = key.find('_');
  if (split == std::string_view::npos) return std::nullopt;
  const std::string x(key.substr(0, split));
  const std::string y(key.substr(split + 1));
  char* xEnd = nullptr;
  char* yEnd = nullptr;
  const float nx = std::strtof(x.c_str(), &xEnd);
  const float ny = std::strtof(y.c_str(), &yEnd);
  if (x.empty() || y.empty() || *xEnd != '\0' || *yEnd != '\0') return std::nullopt;
  return engine::Vector2(nx, ny);
}

int EditorInt(std::string_view text, int fallback) { return EditorTables::ToInt(text, fallback); }

// The first collider of the object or below it, hidden ones included.
engine::GameObject* FirstColliderObject(engine::GameObject& object) {
  if (auto* collider = object.GetComponentInChildren<engine::Collider>(true))
    return &collider->gameObject();
  return nullptr;
}

// Links the collider of a grid object to the editor and keeps the key with it.
void LinkCell(engine::GameObject& object, MapGestureReceiver& editor, const std::string& key) {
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

void MapEditor::SetPanel(MapEditorPanel* panel) {
  m_MapEditorUI = panel;
  panelAlive_ = panel != nullptr ? panel->panelLifetime() : std::weak_ptr<const void>();
}

MapEditorPanel* MapEditor::panel() const {
  return panelAlive_.expired() ? nullptr : m_MapEditorUI;
}

std::shared_ptr<engine::Asset> MapEditor::GetEditorAssets(engine::Engine& engine,
                                                          std::string_view assetName) {
  return EditorAssets::Get(engine, assetName);
}

void MapEditor::Start() { StartTask(StartUp()); }

void MapEditor::OnDestroy() { DestroyGrid(); }

engine::Task MapEditor::StartUp() {
  mainCamera = engine::Ref<engine::Camera>(engine::Camera::main(engine()));
  // The facade's update phase switches to Internet: the templates come from the installed packs.
  auto& facade = resources::ResourcesManager::GetInstance(engine());
  resources::ResourcesManager::m_LoadResourcesMode = host::ResourceMode::Local;
  bool initialised = false;
  facade.StartTask(facade.Initialize([&initialised] { initialised = true; }));
  while (!initialised) co_await engine::NextFrame();
  Log::Info("资源管理器初始化>>>>");

  for (std::string_view name : {kFrameTemplate, kBlockTemplate}) LoadTemplate(name, nullptr);
  for (const std::string& name : FigureTemplates()) LoadTemplate(name, nullptr);

  objRoot = engine::Ref<engine::GameObject>(
      &MakeRoot(engine(), "stage", nullptr, engine::Vector3(0, 0, 0)));
  LoadLines();
  LoadBlocks(nullptr);
  LoadPlants(nullptr);
  co_await engine::NextFrame();
  if (IsMapStoneMode) {
    OpenArtView();
    MapEditorBlock::isMapTest = true;
    SetDebugEdgeShow(true);
    OnLoadStage(DEF_ID_STAGE_MAIN);
  }
}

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
    if (stones != nullptr && made) stones->m_GoArtBackground = engine::Ref<engine::GameObject>(made.get());
  }
}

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
  std::sort(names.begin(), names.end());
  return names;
}

void MapEditor::LoadTemplate(
    std::string_view name,
    std::function<void(const std::shared_ptr<engine::TemplateAsset>&)> then) {
  auto& facade = resources::ResourcesManager::GetInstance(engine());
  const std::string path = std::string(name) + ".prefab.json";
  engine::Ref<MapEditor> self(this);
  facade.StartTask(facade.AsyncLoadResource(
      std::string(kMapPack), path,
      [self, path, then = std::move(then)](const auto& op) {
        auto asset = op->template GetAsset<engine::TemplateAsset>();
        if (!asset) Log::Error("资源加载失败: " + path);
        if (!self || !then || !asset) return;
        then(asset);
      },
      false, ""));
}

MapEditorBlock* MapEditor::FindBlock(std::string_view key) const {
  const auto it = mBlocks.find(key);
  return it == mBlocks.end() ? nullptr : it->second.get();
}

MapEditorBlock* MapEditor::FindBlock(int row, int column) const {
  const auto it = mGridPosKey.find(GridCell{row, column});
  return it == mGridPosKey.end() ? nullptr : FindBlock(it->second);
}

void MapEditor::LoadBlocks(const StageRows* blockDatas) {
  if (!objBlockRoot) {
    objBlockRoot = engine::Ref<engine::GameObject>(
        &MakeRoot(engine(), "blocks", objRoot.get(), engine::Vector3(0, 0, -1)));
  }
  mGridKeyPos.clear();
  mGridPosKey.clear();
  // Copied: the load may finish after the caller's data is gone.
  std::shared_ptr<const StageRows> rows =
      blockDatas != nullptr ? std::make_shared<const StageRows>(*blockDatas) : nullptr;
  LoadTemplate(kBlockTemplate, [this, rows](const auto& blockTemplate) {
    BuildCells(*blockTemplate, rows.get());
  });
}

void MapEditor::BuildCells(const engine::TemplateAsset& blockTemplate,
                           const StageRows* blockDatas) {
  for (int i = 0; i < mapSize; ++i) {
    for (int j = 0; j < mapSize; ++j) {
      const std::string key = lattice.CellKey(mapSize, i, j);
      mRowLines.try_emplace(key, GridCell{i, j});
      if (mGridKeyPos.try_emplace(key, GridCell{j, i}).second) mGridPosKey.emplace(GridCell{i, j}, key);
      if (MapEditorBlock* block = FindBlock(key)) {
        block->_i = i;
        block->_j = j;
        continue;
      }
      auto object = blockTemplate.Instantiate(engine(), objBlockRoot.get());
      if (!object) continue;
      object->setName(key);
      object->transform().setLocalPosition(lattice.CellPosition(mapSize, i, j));
      object->transform().setLocalScale({1, 1, 1});
      LinkCell(*object, *this, key);
      auto& block = object->AddComponent<MapEditorBlock>();
      block._i = i;
      block._j = j;
      mBlocks[key] = engine::Ref<MapEditorBlock>(&block);
      if (blockDatas == nullptr) continue;
      const StageRow* found = nullptr;
      for (const auto& [rowKey, row] : *blockDatas) {
        if (rowKey == key) {
          found = &row;
          break;
        }
      }
      if (found == nullptr) {
        for (const auto& [rowKey, row] : *blockDatas) {
          const auto xi = row.find("XIndex");
          const auto yi = row.find("YIndex");
          if (xi == row.end() || yi == row.end()) continue;
          if (EditorInt(xi->second, -1) != i || EditorInt(yi->second, -1) != j) continue;
          found = &row;
          mOldNewBlock[rowKey] = key;
          Log::Info("oldKey=" + rowKey + ", newKey=" + key);
          break;
        }
      }
      if (found != nullptr) FillBlock(block, *found);
    }
  }
}

void MapEditor::FillBlock(MapEditorBlock& block, const StageRow& row) {
  const auto cell = [&row](std::string_view column, int fallback) {
    const auto it = row.find(column);
    return it == row.end() ? fallback : EditorInt(it->second, fallback);
  };
  block.index = cell("ID", block.index);
  block.blockID = cell("BlockID", block.blockID);
  block.blockGroup = cell("BlockGroup", block.blockGroup);
  block.blockHP = cell("BlockHP", block.blockHP);
  block.blockState = static_cast<BlockState>(cell("BlockState", static_cast<int>(block.blockState)));
  block.blockLock = cell("Lock", block.blockLock);
  if (const auto it = row.find("Plus"); it != row.end()) block.blockPlus = it->second;
  if (const auto it = row.find("PlusItem"); it != row.end()) block.blockItemPlus = it->second;
}

void MapEditor::LoadLines() {
  if (!objLineRoot) {
    objLineRoot = engine::Ref<engine::GameObject>(
        &MakeRoot(engine(), "lines", nullptr, engine::Vector3(0, 0, 0)));
  }
  LoadTemplate(kLineTemplate, [this](const auto& lineTemplate) {
    for (int k = 0; k <= mapSize; ++k) {
      auto& pair = mLines[k];
      for (int n = 0; n < 2; ++n) {
        if (!pair[n]) {
          auto object = lineTemplate->Instantiate(engine(), objLineRoot.get());
          auto* line = object ? object->template GetComponent<engine::LineRenderer>() : nullptr;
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

void MapEditor::LoadLimitLines(const std::vector<engine::Vector3>& points) {
  if (points.empty()) return;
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

void MapEditor::DestroyGrid() {
  // The frame may sit on a block; it outlives the grid.
  if (objBlockFrame) {
    objBlockFrame->transform().SetParent(nullptr, false);
    objBlockFrame->SetActive(false);
  }
  for (auto& [k, pair] : mLines)
    for (auto& line : pair)
      if (line) line->gameObject().Destroy();
  mLines.clear();
  if (m_LineLimits) m_LineLimits->gameObject().Destroy();
  m_LineLimits = {};
  for (auto& [key, block] : mBlocks)
    if (block) block->gameObject().Destroy();
  mBlocks.clear();
  for (auto& [key, plant] : mPlants)
    if (plant) plant->gameObject().Destroy();
  mPlants.clear();
  currentSeletedBlock = {};
  currentSeletedBlockPlus = {};
}

void MapEditor::Clean() {
  DestroyGrid();
  mOldNewBlock.clear();
  mapSize = 10;
  LoadLines();
  LoadBlocks(nullptr);
  LoadPlants(nullptr);
}

void MapEditor::OnSetMapSize(std::string_view strSize) {
  const int size = EditorInt(strSize, 0);
  if (size <= mapSize) return;
  mapSize = size;
  LoadLines();
  LoadBlocks(nullptr);
}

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

void MapEditor::OnSetBrushType(BrushType type) {
  SetObjBlockFrame(false, nullptr);
  brushType = type;
}

void MapEditor::onClick(engine::GameObject& sender) {
  Log::Info("onClick=" + sender.name());
  auto* data = sender.GetComponent<services::CommonUserData>();
  if (data == nullptr) return;
  const std::string key = data->strValue;
  if (const auto position = KeyPosition(key)) currentBlockPosition = *position;
  if (const auto it = mRowLines.find(key); it != mRowLines.end()) {
    currentBlockX = it->second.row;
    currentBlockY = it->second.column;
  }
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
      BrushBlockHP(key, clearing ? 0 : EditorInt(keypadInputString, 0));
      break;
    case BrushType::Plant:
      BrushPlant(key, clearing ? 0 : brushPlantID);
      break;
    case BrushType::Lock:
      BrushBlockLock(key, clearing ? 0 : brushGroupID);
      break;
    case BrushType::Plus:
      if (clearing) {
        if (MapEditorBlock* block = FindBlock(key)) BrushBlockPlus(*block, "", "");
      } else {
        SelectBlockPlus(key);
      }
      break;
  }
}

void MapEditor::onDraging(engine::GameObject& sender, engine::GameObject& /*target*/) {
  onClick(sender);
}

void MapEditor::BrushBlockID(std::string_view key, int id) {
  MapEditorBlock* block = FindBlock(key);
  if (block == nullptr) return;
  block->blockID = id;
  block->blockEdge = 0;
  if (id < 1) {
    if (const auto it = mPlants.find(key); it != mPlants.end()) {
      if (it->second) it->second->gameObject().Destroy();
      mPlants.erase(it);
    }
  }
  block->UpdateBlock();
}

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

void MapEditor::SelectBlockPlus(std::string_view key) {
  MapEditorBlock* block = FindBlock(key);
  if (block == nullptr || block->blockID <= 0) {
    currentSeletedBlockPlus = {};
    return;
  }
  MapEditorPanel* ui = panel();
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

void MapEditor::savePlusEvent() {
  MapEditorBlock* block = currentSeletedBlockPlus.get();
  MapEditorPanel* ui = panel();
  if (block == nullptr || ui == nullptr) return;
  BrushBlockPlus(*block, ui->GetPlusEventByUI(0), ui->GetPlusEventByUI(1));
}

void MapEditor::SetObjBlockFrame(bool active, engine::GameObject* parent) {
  if (!objBlockFrame) {
    LoadTemplate(kFrameTemplate, [this](const auto& frameTemplate) {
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
    objBlockFrame->transform().SetParent(&parent->transform(), false);
    objBlockFrame->transform().setLocalPosition({0, 0, 0});
    objBlockFrame->transform().setLocalRotation(engine::Quaternion::Identity);
    objBlockFrame->transform().setLocalScale({1, 1, 1});
  }
}


void MapEditor::CreatePlant(int plantID, float nX, float nY, int boxID) {
  const EditorTables::Row* item = EditorTables::Plant(engine(), plantID);
  const std::string volume = item != nullptr ? EditorTables::Cell(*item, "Volume") : "";
  const std::size_t bar = volume.find('|');
  const std::string width = volume.substr(0, bar);
  const std::string height = bar == std::string::npos ? "" : volume.substr(bar + 1);
  const std::string name = "Assets/Arts/models/map/Plant/plant_" + width + "x" + height;
  LoadTemplate(name, [this, plantID, nX, nY, boxID](const auto& plantTemplate) {
    if (!objPlantRoot) return;
    const std::string key = NumberText(nX) + "_" + NumberText(nY);
    auto object = plantTemplate->Instantiate(engine(), objPlantRoot.get());
    if (!object) return;
    object->setName(key);
    object->transform().setLocalRotation(engine::Quaternion::Identity);
    object->transform().setLocalPosition({nX, nY, nY / 10});
    object->transform().setLocalScale({1, 1, 1});
    LinkCell(*object, *this, key);
    auto& plant = object->template AddComponent<MapEditorPlant>();
    plant.plantID = plantID;
    plant.boxID = boxID;
    plant.UpdateUI3D();
    auto& entry = mPlants[key];
    // A figure placed while another was on its way replaces it on the map too.
    if (entry && entry.get() != &plant) entry->gameObject().Destroy();
    entry = engine::Ref<MapEditorPlant>(&plant);
  });
}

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
  if (block == nullptr || block->blockID <= 0 || block->blockState == BlockState::Filling) return;
  if (const auto position = KeyPosition(strPos)) CreatePlant(plantID, position->x, position->y, 0);
}

void MapEditor::LoadPlants(const PlantDatas* plantDatas) {
  if (!objPlantRoot) {
    objPlantRoot = engine::Ref<engine::GameObject>(
        &MakeRoot(engine(), "plants", objRoot.get(), engine::Vector3(0, 0, -2)));
  }
  for (auto& [key, plant] : mPlants)
    if (plant) plant->gameObject().Destroy();
  mPlants.clear();
  if (plantDatas == nullptr) return;
  for (const auto& [key, ids] : *plantDatas) {
    const auto moved = mOldNewBlock.find(key);
    const std::string& target = moved != mOldNewBlock.end() ? moved->second : key;
    if (const auto position = KeyPosition(target))
      CreatePlant(ids.first, position->x, position->y, ids.second);
  }
}

}  // namespace mapeditor

namespace mapeditor {

void MapEditor::updateCornerInf(
    const std::map<std::string, engine::Ref<MapEditorBlock>, std::less<>>& tBlocks) {
  // Whether a neighbour closes the side it shares with a block.
  const auto closes = [this, &tBlocks](int row, int column) {
    const auto cell = mGridPosKey.find(GridCell{row, column});
    if (cell == mGridPosKey.end()) return false;
    const auto it = tBlocks.find(cell->second);
    const MapEditorBlock* other = it == tBlocks.end() ? nullptr : it->second.get();
    if (other == nullptr || other->blockID <= 0 || other->blockState == BlockState::Filling)
      return false;
    const EditorTables::Row* kind = EditorTables::Block(engine(), other->blockID);
    return kind != nullptr && EditorTables::Has(*kind, "GouBian") &&
           EditorTables::Int(*kind, "GouBian", 0) <= 0;
  };
  for (const auto& [key, ref] : tBlocks) {
    MapEditorBlock* block = ref.get();
    if (block == nullptr || block->blockID <= 0) continue;
    const EditorTables::Row* kind = EditorTables::Block(engine(), block->blockID);
    if (kind != nullptr && EditorTables::Int(*kind, "GouBian", 0) > 0) continue;
    int edge = MapEditorBlock::kEdgeLeft | MapEditorBlock::kEdgeTop | MapEditorBlock::kEdgeRight |
               MapEditorBlock::kEdgeBottom;
    if (const auto pos = mGridKeyPos.find(key); pos != mGridKeyPos.end()) {
      // mGridKeyPos holds x = column, y = row.
      const int row = pos->second.column;
      const int column = pos->second.row;
      if (closes(row, column - 1)) edge -= MapEditorBlock::kEdgeLeft;
      if (closes(row - 1, column)) edge -= MapEditorBlock::kEdgeTop;
      if (closes(row, column + 1)) edge -= MapEditorBlock::kEdgeRight;
      if (closes(row + 1, column)) edge -= MapEditorBlock::kEdgeBottom;
    }
    block->SetEdge(edge);
  }
}

void MapEditor::BrushBlockAB() {
  updateCornerInf(mBlocks);
  for (const auto& [key, ref] : mBlocks) {
    MapEditorBlock* block = ref.get();
    if (block == nullptr || block->blockID <= 0) continue;
    const EditorTables::Row* kind = EditorTables::Block(engine(), block->blockID);
    if (kind == nullptr || EditorTables::Int(*kind, "GouBian", 0) > 0) continue;
    const bool same = (block->_i % 2) == (block->_j % 2);
    // A kind without a usable variant keeps its ID rather than emptying the cell.
    const int variant = EditorTables::Int(*kind, same ? "B" : "A", block->blockID);
    if (variant == block->blockID) continue;
    block->blockID = variant;
    block->UpdateBlock();
  }
}

}  // namespace mapeditor

namespace mapeditor {

bool MapEditor::OnLoadStage(int stageID) {
  Log::Error("###### stageId error : " + std::to_string(stageID));
  return false;
}

void MapEditor::OnLoadDesign() {}

void MapEditor::OnImportOldStage(int stageID) {
  Log::Error("###### stageId error : " + std::to_string(stageID));
}

void MapEditor::OnSave(const std::string& /*stageName*/, int /*stageID*/, int /*section*/,
                       const std::string& /*path*/) {}

}  // namespace mapeditor
