/*
 * Drives the editor's panel: it turns taps, toggles and command keys into calls on MapEditor and
 * writes the resulting state back into labels, inputs and lists. Start resolves the widget links,
 * makes the cell templates, registers the panel with the editor and hooks toggles and colliders,
 * in an order the later steps rely on. Taps are told apart by object name, while list cells carry
 * their id in a cell component. currentStageID ties loading, stepping and saving together, with 0
 * meaning a grid that belongs to no stage. Saves take name, section and folder from the dialog
 * inputs, even when a key starts them.
 */
#include "mapeditor/MapEditorUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/resources/TextureAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectCopy.h"
#include "engine/scene/Templates.h"
#include "mapeditor/ConfigTable.h"
#include "mapeditor/EventList.h"
#include "mapeditor/MapEditor.h"
#include "mapeditor/MapEditorClipboard.h"
#include "mapeditor/MapEditorDataManger.h"
#include "mapeditor/MapEditorTextures.h"
#include "mapeditor/MapEditorUIBlockCell.h"
#include "mapeditor/MapEditorUICell.h"
#include "mapeditor/MapGestureListener.h"
#include "mapeditor/NumberText.h"
#include "mapeditor/PanelKeys.h"
#include "mapeditor/PlusEventRows.h"
#include "mapeditor/PreviewSize.h"
#include "uikit/EventDelegate.h"
#include "uikit/UIGrid.h"
#include "uikit/UIInput.h"
#include "uikit/UILabel.h"
#include "uikit/UIRoot.h"
#include "uikit/UIScrollView.h"
#include "uikit/UITexture.h"
#include "uikit/UIToggle.h"

namespace mapeditor {
namespace {

using engine::Log;

// This helper and the three after it accept a reference that points at nothing, so a panel without
// one of the widgets skips that widget instead of crashing.
void Show(engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* go = object.get()) go->SetActive(on);
}

void SetText(engine::Ref<uikit::UILabel>& label, const std::string& text) {
  if (uikit::UILabel* l = label.get()) l->text = text;
}

std::string ValueOf(engine::Ref<uikit::UIInput>& input) {
  return input ? input->value() : std::string();
}

void SetValue(engine::Ref<uikit::UIInput>& input, const std::string& text) {
  if (uikit::UIInput* i = input.get()) i->Set(text, false);
}

// A camera coordinate cut to two decimals, toward zero.
std::string TwoDecimals(float v) {
  // Widening to double comes before the scaling, and trunc drops the rest on both sides of zero:
  // -1.239 becomes -123.9, then -123, then -1.23, where floor would give -1.24.
  return NumberText::Format(std::trunc(static_cast<double>(v) * 100) / 100);
}

// The number after the '_' of a name that splits at '_' into exactly two parts.
std::optional<int> NumberAfterUnderscore(std::string_view name) {
  const std::size_t mark = name.find('_');
  // A second '_' rejects the name: "brushType_3" yields 3, but "a_b_3" yields nothing, and so does
  // a name without the mark.
  if (mark == std::string_view::npos || name.find('_', mark + 1) != std::string_view::npos)
    return std::nullopt;
  return NumberText::IntOrZero(name.substr(mark + 1));
}

// The first input below the row whose name contains `part`.
uikit::UIInput* RowInput(engine::GameObject& row, std::string_view part,
                         std::vector<uikit::UIInput*>& inputs) {
  // When several names match, the order of `inputs` decides. CollectAll fills it parent first,
  // then children in order, so the topmost match wins.
  for (uikit::UIInput* input : inputs)
    if (input->gameObject().name().find(part) != std::string::npos) return input;
  return nullptr;
}

// Walks the object and its whole subtree, parent before children. Inactive objects are included,
// which lets hidden windows and cells be hooked before they are first shown; components already
// marked destroyed are left out.
template <class T>
void CollectAll(engine::GameObject& object, std::vector<T*>& out) {
  for (const auto& c : object.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed()) out.push_back(t);
  for (const auto& child : object.children()) CollectAll(*child, out);
}

// Stage 12 with the TempName "river" reads "12-river". The stage list and the label of the current
// stage both use this form.
std::string StageTitle(int id, const ConfigRow& row) {
  return std::to_string(id) + "-" + std::string(row.Get("TempName"));
}

}  // namespace

MapEditor* MapEditorUI::editor() {
  // The lookup by path is repeated until it succeeds, and again once the held editor is gone, so
  // callers must be ready for null on each call and should not keep the pointer across frames.
  if (!mapEditor && !mapEditorPath.empty()) {
    if (engine::GameObject* go = engine().scenes().Find(mapEditorPath))
      mapEditor = engine::Ref<MapEditor>(go->GetComponent<MapEditor>());
  }
  return mapEditor.get();
}

MapEditorDataManger& MapEditorUI::data() { return MapEditorDataManger::GetInstance(engine()); }

void MapEditorUI::MakeTemplate(engine::Ref<engine::GameObject>& cellTemplate,
                               const std::string& prefab, uikit::UIGrid* grid) {
  // An existing template is kept, so a second call does not add another one. The template lives
  // under its own grid, hidden, and CellNamed copies it from there.
  if (cellTemplate || prefab.empty() || grid == nullptr) return;
  auto made = engine::Templates::Instantiate(engine(), prefab, &grid->gameObject());
  if (!made) return;
  made->SetActive(false);
  made->setName("cellTemplate");  // no button or cell name
  cellTemplate = engine::Ref<engine::GameObject>(made.get());
}

void MapEditorUI::Start() {
  // The handler captures `this` and must be removed in OnDestroy, or a later resize would call
  // into a destroyed panel.
  engine().screen().AddResizeHandler(*this, [this] { FitScreen(); });
  FitScreen();
  // The grids used by the next three calls come from these links, so MakeTemplate would find null
  // grids and return if it ran earlier.
  links.Resolve(*this);
  MakeTemplate(blockItemTemplate, blockItemPrefab, blockGrid.get());
  MakeTemplate(centerItemTemplate, centerItemPrefab, centerGrid.get());
  MakeTemplate(plusItemTemplate, plusItemPrefab, plusGrid.get());
  MapEditor* map = editor();
  if (map == nullptr) Log::Error("MapEditorUI: no map editor at " + mapEditorPath);
  if (map != nullptr) map->SetPanel(this);
  // Hooks the toggles that exist at this moment. Toggles created later, for instance inside copied
  // cells, do not report to onToggle through this pass.
  HookToggles();
  UpdateBlockPalette();
  Show(objCenter, false);
  Show(objSave, false);
  Show(objConfirm, false);
  Show(objImportOld, false);
  ShowBrushWindow(-1);
  // Stage id 0 marks the starting grid as belonging to no stage. Without an editor the size input
  // falls back to 10.
  initUIParams(map != nullptr ? map->mapSize : 10, "", 0);
  LinkColliders();
  // Runs as a task because the editor may need several frames before its grid is ready, and Start
  // cannot wait. The toggle it sets has to be hooked by then, which HookToggles did above.
  if (map != nullptr) StartTask(ShowStartBrush(engine::Ref<MapEditor>(map)));
}

engine::Task MapEditorUI::ShowStartBrush(engine::Ref<MapEditor> map) {
  // The editor starts with a brush: once the packs are open (its window shows their pictures),
  // its toggle goes on, which opens the window.
  while (map && !map->GridReady()) co_await engine::NextFrame();
  // The loop also ends when the editor is destroyed during the wait, so the reference is tested
  // again before it is used.
  if (!map) co_return;
  const std::string name = "brushType_" + std::to_string(static_cast<int>(map->brushType));
  std::vector<uikit::UIToggle*> toggles;
  CollectAll(gameObject(), toggles);
  for (uikit::UIToggle* toggle : toggles)
    if (toggle->gameObject().name() == name) toggle->Set(true);
}

void MapEditorUI::FitScreen() {
  // The panel is laid out for 1280 x 720: a screen narrower than that gets a taller UI root
  // (room above and below) instead of losing the sides of the panel.
  constexpr int kDesignWidth = 1280;
  constexpr int kDesignHeight = 720;
  uikit::UIRoot* root = uikit::UIRoot::FindRoot(gameObject());
  const engine::Screen& screen = engine().screen();
  if (root == nullptr || screen.width() <= 0) return;
  // Integer division rounded up keeps the full 1280 units of width visible. At 1024 x 768: (983040
  // + 1023) / 1024 = 960, so the root grows from 720 to 960. At 1366 x 768 the quotient is 720,
  // the design height.
  const int height = std::max(
      kDesignHeight, (kDesignWidth * screen.height() + screen.width() - 1) / screen.width());
  // The height is written only when it differs, so a resize that keeps the proportions does not
  // touch the root.
  if (root->activeHeight() != height) root->setActiveHeight(height);
}

void MapEditorUI::OnDestroy() {
  engine().screen().RemoveResizeHandlers(*this);
  // Uses the held reference rather than editor(), so teardown starts no scene lookup. The
  // comparison with `this` keeps a panel that has registered since from being unhooked.
  if (MapEditor* map = mapEditor.get(); map != nullptr && map->panel() == this) map->SetPanel(nullptr);
}

void MapEditorUI::Update() {
  if (MapEditor* map = editor()) {
    const engine::Vector2 at = map->currentBlockPosition;
    // Block indices count from 0 inside the editor and from 1 on screen: block (0, 4) is shown as
    // "1-5".
    std::string text = "当前选中 (" + NumberText::Format(static_cast<double>(at.x)) + ", " +
                       NumberText::Format(static_cast<double>(at.y)) + ") " +
                       std::to_string(map->currentBlockX + 1) + "-" +
                       std::to_string(map->currentBlockY + 1);
    // The text is built each frame, but the label is touched only when the text has changed. The
    // camera label below works the same way.
    if (text != lastPositionText_) {
      SetText(labelPosition, text);
      lastPositionText_ = std::move(text);
    }
  }
  const engine::Vector2 camera = CameraXY();
  std::string cameraText = "镜头中心 (" + TwoDecimals(camera.x) + ", " + TwoDecimals(camera.y) + ")";
  if (cameraText != lastCameraText_) {
    SetText(labelCameraPosition, cameraText);
    lastCameraText_ = std::move(cameraText);
  }
  RunCommandKeys();
}

engine::Vector2 MapEditorUI::CameraXY() const {
  const MapEditor* map = mapEditor.get();
  // The editor's own camera is preferred, then the engine's main one; with neither, a default
  // vector is returned, so callers get no sign that a camera was absent.
  const engine::Camera* camera = map != nullptr ? map->mainCamera.get() : nullptr;
  if (camera == nullptr) camera = engine::Camera::main(engine());
  if (camera == nullptr) return {};
  const engine::Vector3 p = camera->transform().position();
  return {p.x, p.y};
}

void MapEditorUI::RunCommandKeys() {
  MapEditor* map = editor();
  if (map == nullptr) return;
  switch (ReadPanelCommand(engine().input())) {
    case PanelCommand::Checkerboard: map->BrushBlockAB(); break;
    case PanelCommand::HideDebug: map->SetDebugEdgeShow(true); break;
    case PanelCommand::ShowDebug: map->SetDebugEdgeShow(false); break;
    case PanelCommand::BatchSave:
      // isSavingTime stays set until the running batch ends, so pressing the key again cannot
      // start a second batch that would step the same currentStageID.
      if (!isSavingTime) StartTask(SaveAllStages());
      break;
    case PanelCommand::PreviousStage: GoStage(-1); break;
    case PanelCommand::NextStage: GoStage(1); break;
    case PanelCommand::QuickSave: SaveCurrentStage(); break;
    case PanelCommand::None: break;
  }
}

void MapEditorUI::initUIParams(int mapSize, const std::string& stageName, int stageId) {
  // Callers run this after the grid has changed, passing the size the editor ended up with.
  // Setting currentStageID here also decides what a quick save will write: with 0,
  // SaveCurrentStage refuses.
  SetValue(inputMapsize, std::to_string(mapSize));
  SetText(labelStageName, stageName.empty() ? "关卡名称" : stageName);
  currentStageID = stageId;
  setUIPlantState(true);
}

void MapEditorUI::setUIPlantState(bool v) {
  if (!labelPlantShow) return;
  labelPlantShow->text = v ? "植物:ON" : "植物:OFF";
  isShowPlants = v;
}

void MapEditorUI::ShowDialog(engine::Ref<engine::GameObject>& dialog) {
  // The dialogs share the middle of the screen: one opened over another would cover its
  // inputs and buttons, so the others close.
  for (auto* other : {&objCenter, &objSave, &objConfirm, &objImportOld})
    if (other != &dialog) Show(*other, false);
  Show(dialog, true);
}

void MapEditorUI::ShowHPInput(const std::string& text) { SetText(labelHPInput, text); }

void MapEditorUI::ShowNotice(const std::string& text) { SetText(labelNotice, text); }

void MapEditorUI::ShowBrushWindow(int brush) {
  // Two brushes may share a window: hide the others first, then show this one.
  for (std::size_t i = 0; i < UIWindows.size(); ++i)
    if (static_cast<int>(i) != brush) Show(UIWindows[i], false);
  if (brush >= 0 && brush < static_cast<int>(UIWindows.size())) Show(UIWindows[brush], true);
}

// ---- taps and toggles ----------------------------------------------------------------------

void MapEditorUI::onClick(engine::GameObject& sender) {
  // The name is copied, so the comparisons below do not depend on the sender while the branches
  // rebuild lists and hide dialogs.
  const std::string name = sender.name();
  Log::Info("onClick=" + name);
  MapEditor* map = editor();
  if (map == nullptr) return;
  // List cells are named by their position, so the id of the entry has to come from the cell
  // component and not from the name. An object without that component counts as id 0.
  auto cellId = [&sender] {
    const auto* cell = sender.GetComponent<MapEditorUICell>();
    return cell != nullptr ? cell->index : 0;
  };
  if (name == "btn_list") {
    UpdateStageList();
  } else if (name == "btn_new") {
    map->Clean();
    initUIParams(map->mapSize, "", 0);
  } else if (name == "btn_import_old") {
    Log::Info("转换旧地格关卡");
    ShowDialog(objImportOld);
  } else if (name == "btn_import_old2") {
    const std::string text = ValueOf(inputImportStageID);
    Log::Info("开始转换关卡  >> " + text);
    Show(objImportOld, false);
    map->OnImportOldStage(NumberText::IntOrZero(text));
  } else if (name == "close_import_old") {
    Show(objImportOld, false);
  } else if (name == "btn_save1") {
    map->BrushBlockAB();
    ShowDialog(objSave);
    // The row pointer is used up before GetStageDatas is called further down, so it need not
    // outlive a reload of the table.
    const ConfigRow* row = currentStageID > 0 ? data().GetStageInfo(currentStageID) : nullptr;
    if (currentStageID <= 0 || row == nullptr) {
      SetValue(inputStageName, "关卡未命名");
      SetValue(inputSectionID, "0");
    } else {
      SetValue(inputStageName, std::string(row->Get("TempName")));
      SetValue(inputSectionID, std::string(row->Get("Section")));
    }
    SetValue(inputSavePath, "dev01");
    data().GetStageDatas();  // reads the table when it is not held, which sets lastStageID
    // Suggests the number after the largest known id, so accepting the suggestion adds a stage
    // instead of replacing one: with 41 as lastStageID the input shows 42.
    SetValue(inputStageID, std::to_string(data().lastStageID + 1));
  } else if (name == "btn_save2" || name == "btn_save3") {
    const std::string idText = ValueOf(inputStageID);
    // The text is parsed again for both buttons, since the id input stays editable while the
    // confirmation is open. Text that is no number, zero and negative ids end here.
    const std::optional<int> id = NumberText::ParseInt(idText);
    if (!id || *id <= 0) {
      Log::Error("###### stageId error : " + idText);
      return;
    }
    if (name == "btn_save2" && data().GetStageInfo(*id) != nullptr) {
      // Shown directly and not through ShowDialog, which would close the save dialog beneath it.
      // btn_save3 in the confirmation then comes back through this branch and skips the check for
      // an existing stage.
      Show(objConfirm, true);
      SetText(labelConfirm, "当前操作会覆盖关卡 " + std::to_string(*id));
      return;
    }
    if (name == "btn_save3") Show(objConfirm, false);
    // A save that failed (logged) leaves the dialog open, so nothing looks saved.
    if (SaveFromDialog(*id)) Show(objSave, false);
  } else if (name == "close_save") {
    Show(objSave, false);
  } else if (name == "close_confirm") {
    Show(objConfirm, false);
  } else if (name == "btn_size") {
    map->OnSetMapSize(ValueOf(inputMapsize));
  } else if (name == "btn_design") {
    map->OnLoadDesign();
  } else if (name.starts_with("block_")) {
    const auto* cell = sender.GetComponent<MapEditorUIBlockCell>();
    // This index feeds two places: the editor paints with it, and UpdateBlockPalette marks the
    // matching cell as selected.
    blockSelectedIndex = cell != nullptr ? cell->index : 0;
    map->brushBlockID = blockSelectedIndex;
    UpdateBlockPalette();
  } else if (name == "btn_plant") {
    UpdatePlantTypes(1);
  } else if (name == "btn_box") {
    UpdatePlantTypes(2);
  } else if (name.starts_with("type_")) {
    const int type = cellId();
    // Type 0 is the "---" entry of the type list: it clears the selection at once. Other types
    // open a second list with the items of that type, whose cells are named "level_".
    if (type == 0) {
      OnSelectPlantID(0);
    } else {
      UpdatePlantItems(type);
    }
  } else if (name.starts_with("level_")) {
    OnSelectPlantID(cellId());
  } else if (name == "btn_group") {
    UpdateGroupList();
  } else if (name.starts_with("group_")) {
    Show(objCenter, false);
    map->brushGroupID = cellId();
    SetText(labelGroup, std::to_string(map->brushGroupID));
  } else if (name.starts_with("stage_")) {
    Show(objCenter, false);
    const int id = cellId();
    // A stage that does not load leaves the grid and the current stage as they were, so a
    // quick save cannot write the old grid over the stage that was asked for.
    if (map->OnLoadStage(id)) {
      const ConfigRow* row = data().GetStageInfo(id);
      initUIParams(map->mapSize, row != nullptr ? StageTitle(id, *row) : std::to_string(id), id);
    }
  } else if (name == "close_center") {
    Show(objCenter, false);
  } else if (name == "btn_blockUI") {
    isShowBlockUI = !isShowBlockUI;
    if (auto* label = sender.GetComponentInChildren<uikit::UILabel>(true))
      label->text = isShowBlockUI ? "显示HP分组" : "隐藏HP分组";
    map->BrushBlockUIState(isShowBlockUI, -1);
  } else if (name == "btn_save_limit") {
    PrintStagesMapLimit();
  } else if (name == "btnSaveCenter") {
    PrintCameraPos();
  } else if (name == "btn_blockuiall" || name == "btn_blockuiunall") {
    const bool on = name == "btn_blockuiall";
    map->BrushBlockUIState(on, -1);
    SetUIBlockToggles(sender, on);
  } else if (name == "btn_plantshow") {
    setUIPlantState(!isShowPlants);
    if (engine::GameObject* plants = map->objPlantRoot.get()) {
      // The plants are hidden by scaling their common root to zero, which leaves the active state
      // of the objects below it unchanged.
      const float s = isShowPlants ? 1.0f : 0.0f;
      plants->transform().setLocalScale({s, s, s});
    }
  } else if (name == "btn_delplus") {
    const std::vector<engine::GameObject*> rows = EventRows();
    // Climbs from the button to the event row that contains it, because the button may sit at any
    // depth inside the row.
    for (engine::GameObject* p = sender.parent(); p != nullptr; p = p->parent()) {
      if (std::find(rows.begin(), rows.end(), p) != rows.end()) {
        p->SetActive(false);
        break;
      }
    }
    // The hidden row is skipped by GetPlusEventByUI, so reading both types back and showing the
    // result drops it. The remaining events then fill the row slots from the first one, which
    // leaves no gap for AddPlusEvent.
    UpdatePlusEvents(GetPlusEventByUI(0) + ";" + GetPlusEventByUI(1));
  } else if (name == "btn_addplus") {
    AddPlusEvent();
  } else if (name == "btn_saveplus") {
    map->savePlusEvent();
  }
}

void MapEditorUI::SetUIBlockToggles(engine::GameObject& button, bool on) {
  engine::GameObject* parent = button.parent();
  if (parent == nullptr) return;
  // Searches the button's siblings, so the toggles must share its parent. The names
  // "btn_blockuiall" and "btn_blockuiunall" do not contain "blockui_", which keeps the buttons
  // themselves out.
  for (const auto& sibling : parent->children()) {
    if (sibling->name().find("blockui_") == std::string::npos) continue;
    if (auto* toggle = sibling->GetComponent<uikit::UIToggle>()) toggle->Set(on);
  }
}

void MapEditorUI::onToggle(uikit::UIToggle& toggle) {
  const std::string& name = toggle.gameObject().name();
  const std::optional<int> n = NumberAfterUnderscore(name);
  if (!n) return;
  MapEditor* map = editor();
  if (map == nullptr) return;
  const bool on = toggle.value();
  // Switching between block states or brushes also reports the toggle that goes off. Requiring
  // `on` in these two branches lets the newly chosen one decide, whatever order the reports come
  // in.
  if (on && name.find("blockState_") != std::string::npos) {
    map->brushBlockState = static_cast<BlockState>(*n);
  } else if (on && name.find("brushType_") != std::string::npos) {
    map->OnSetBrushType(static_cast<BrushType>(*n));
    ShowBrushWindow(*n);
  } else if (name.find("blockui_") != std::string::npos) {
    // Acts on both directions, since these toggles are independent. Names count from 1 and the
    // editor's index from 0, so "blockui_3" gives 2; -1 is the index the two buttons for the whole
    // set pass.
    map->BrushBlockUIState(on, *n - 1);
  }
}

void MapEditorUI::HookToggles() {
  std::vector<uikit::UIToggle*> toggles;
  CollectAll(gameObject(), toggles);
  for (uikit::UIToggle* toggle : toggles) {
    // The callback holds a reference instead of the raw pointer, so a toggle destroyed in the
    // meantime is ignored.
    engine::Ref<uikit::UIToggle> ref(toggle);
    uikit::EventDelegate::Add(toggle->onChange,
                              uikit::EventDelegate(*this, "onToggle", [this, ref] {
                                if (uikit::UIToggle* t = ref.get()) onToggle(*t);
                              }));
  }
}

void MapEditorUI::LinkColliders() {
  // Run again after a list is built, because copied cells bring colliders that an earlier pass
  // could not have seen. A new cell that is not linked would not deliver its taps to this panel.
  std::vector<engine::Collider*> colliders;
  CollectAll(gameObject(), colliders);
  for (engine::Collider* collider : colliders) MapGestureListener::Get(collider->gameObject(), this);
}

// ---- lists -----------------------------------------------------------------------------------

engine::GameObject* MapEditorUI::CellNamed(uikit::UIGrid& grid, engine::GameObject& cellTemplate,
                                           const std::string& name) {
  // Cells are reused by name, so showing a list again fills the existing objects instead of adding
  // more. Cells being destroyed do not count as a match. Callers must activate the result and set
  // its contents, as it may be a hidden cell with old values.
  for (const auto& child : grid.gameObject().children())
    if (child->name() == name && !child->destroyed()) return child.get();
  auto copy = engine::ObjectCopy::Copy(cellTemplate, &grid.gameObject(), false);
  if (!copy) return nullptr;
  copy->setName(name);
  return copy.get();
}

void MapEditorUI::ArrangeLater(uikit::UIGrid* grid, uikit::UIScrollView* scroll) {
  // Only requests the arrangement; the scroll position is reset by the task once the cells have
  // their places.
  if (grid != nullptr) grid->repositionNow = true;
  StartTask(ArrangeTask(engine::Ref<uikit::UIGrid>(grid), engine::Ref<uikit::UIScrollView>(scroll)));
  LinkColliders();
}

engine::Task MapEditorUI::ArrangeTask(engine::Ref<uikit::UIGrid> grid,
                                      engine::Ref<uikit::UIScrollView> scroll) {
  co_await engine::NextFrame();  // the grid arranges itself in this frame
  co_await engine::NextFrame();
  // Resetting earlier would work from cell positions that are about to change. The view is a
  // reference because it may be destroyed during the two frames.
  if (uikit::UIScrollView* s = scroll.get()) s->ResetPosition();
}

void MapEditorUI::UpdateBlockPalette() {
  uikit::UIGrid* grid = blockGrid.get();
  engine::GameObject* cellTemplate = blockItemTemplate.get();
  if (grid == nullptr || cellTemplate == nullptr) return;
  // Kind 0 has no need of a row in the block table: it is put first by hand, and the table's ids
  // follow.
  std::vector<int> kinds{0};
  for (const auto& [id, row] : data().GetBlockDatas()) kinds.push_back(id);
  for (int kind : kinds) {
    engine::GameObject* cell = CellNamed(*grid, *cellTemplate, "block_" + std::to_string(kind));
    if (cell == nullptr) continue;
    cell->SetActive(true);
    if (auto* c = cell->GetComponent<MapEditorUIBlockCell>()) {
      c->Show(kind);
      // Selection is recomputed for the whole palette, which clears the mark on the previously
      // selected cell without having to remember it.
      c->SetSelected(kind == blockSelectedIndex);
    }
  }
  grid->Reposition();
  cellTemplate->SetActive(false);
  LinkColliders();
}

void MapEditorUI::ShowCenterList(std::string_view prefix, const std::vector<ListEntry>& entries) {
  ShowDialog(objCenter);
  uikit::UIGrid* grid = centerGrid.get();
  engine::GameObject* cellTemplate = centerItemTemplate.get();
  if (grid == nullptr || cellTemplate == nullptr) return;
  // Hides the cells of the previous list, whatever its prefix, and the template too. The loop
  // below then shows as many cells as there are entries, so a shorter list leaves no leftovers
  // visible.
  for (const auto& child : grid->gameObject().children()) child->SetActive(false);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    // The number in the name is the position in the list, not the id. Opening the same kind of
    // list again therefore finds the same cells, and Show gives them their new id and text.
    const std::string name = std::string(prefix) + std::to_string(indexPrefix + static_cast<int>(k));
    engine::GameObject* cell = CellNamed(*grid, *cellTemplate, name);
    if (cell == nullptr) continue;
    cell->SetActive(true);
    if (auto* c = cell->GetComponent<MapEditorUICell>()) c->Show(entries[k].id, entries[k].text);
  }
  ArrangeLater(grid, centerScrollView.get());
}

void MapEditorUI::UpdateStageList() {
  std::vector<ListEntry> entries;
  for (const auto& [id, row] : data().GetStageDatas()) entries.push_back({id, StageTitle(id, row)});
  ShowCenterList("stage_", entries);
}

void MapEditorUI::UpdatePlantTypes(int showType) {
  // Remembered for OnSelectPlantID, which runs after one or two further taps and must know whether
  // a plant or a box is being chosen.
  plantShowType = showType;
  std::vector<ListEntry> entries{{0, "---"}};
  for (const auto& [id, row] : data().GetPlantTypes()) {
    const std::string_view idText = row.Get("ID");
    if (idText == "130000") continue;
    // Splits the types between the two buttons: with showType 2 just the row 139215 passes, while
    // with 1 that row is skipped and the others pass. Row 130000 has already been dropped for
    // both.
    if ((showType == 2) != (idText == "139215")) continue;
    const std::string name(row.Get("Name"));
    entries.push_back({id, IsNewEditor ? std::string(idText) + " - " + name : name});
  }
  ShowCenterList("type_", entries);
}

void MapEditorUI::UpdatePlantItems(int typeID) {
  std::vector<ListEntry> entries;
  for (const auto& [id, row] : data().GetPlantDatas()) {
    if (row.GetInt("Type") != typeID) continue;
    const std::string name(row.Get("Name"));
    const std::string level(row.Get("Level"));
    entries.push_back({id, IsNewEditor ? std::to_string(id) + " - " + name + " " + level + "级"
                                       : name + "-" + level + "级"});
  }
  ShowCenterList("level_", entries);
}

void MapEditorUI::UpdateGroupList() {
  // Entry 0 is added by hand, so group 0 can be chosen whether or not the table has such a row.
  std::vector<ListEntry> entries{{0, "0"}};
  for (const auto& [id, row] : data().GetBasecampGroups()) entries.push_back({id, std::to_string(id)});
  ShowCenterList("group_", entries);
}

void MapEditorUI::OnSelectPlantID(int plantID) {
  // Clears both the plant and the box display first, since they exclude each other: choosing a box
  // must not leave the former plant on view. The picture stays hidden until its texture has
  // arrived.
  for (auto* texture : {&plantUITexture, &plantBoxUITexture})
    if (uikit::UITexture* t = texture->get()) t->gameObject().SetActive(false);
  SetText(plantUILabel, "空");
  SetText(plantBoxUILabel, "空");
  if (MapEditor* map = editor()) map->OnSetPlantID(plantID, plantShowType);
  Show(objCenter, false);
  if (plantID <= 0) return;
  const ConfigRow* item = data().GetPlantInfo(plantID);
  if (item == nullptr) return;
  const bool box = plantShowType == 2;
  SetText(box ? plantBoxUILabel : plantUILabel,
          std::string(item->Get("Name")) + "-" + std::string(item->Get("Level")) + "级");
  // Copied by value into the callback. Load checks that the panel still exists, but the texture
  // widget may be gone on its own, hence the null test inside.
  engine::Ref<uikit::UITexture> view = box ? plantBoxUITexture : plantUITexture;
  MapEditorTextures::Load(*this, std::string(item->Get("ResPath")),
                          [view](const std::shared_ptr<engine::TextureAsset>& asset) {
                            uikit::UITexture* t = view.get();
                            if (t == nullptr) return;
                            t->mainTexture = asset->texture();
                            const PreviewSize size = PreviewSize::Fit(asset->width(), asset->height());
                            t->SetDimensions(size.width, size.height);
                            t->gameObject().SetActive(true);
                          });
}

// ---- event editor ----------------------------------------------------------------------------

std::vector<engine::GameObject*> MapEditorUI::EventRows() const {
  std::vector<engine::GameObject*> rows;
  const uikit::UIGrid* grid = plusGrid.get();
  if (grid == nullptr) return rows;
  const auto& children = grid->gameObject().children();
  // Starts at 1 because the grid's first child is the row template, which must not be read, hidden
  // or counted as an event row.
  for (std::size_t i = 1; i < children.size(); ++i)
    if (!children[i]->destroyed()) rows.push_back(children[i].get());
  return rows;
}

std::string MapEditorUI::GetPlusEventByUI(int type) {
  std::vector<PlusEventRow> rows;
  for (engine::GameObject* row : EventRows()) {
    // Deleted rows are only hidden and keep their old texts, so reading them would bring deleted
    // events back.
    if (!row->activeSelf()) continue;
    std::vector<uikit::UIInput*> inputs;
    CollectAll(*row, inputs);
    PlusEventRow read{row->name(), static_cast<int>(inputs.size()), {}, {}};
    // The number of inputs found travels with the row. Id and events are filled in for rows with
    // exactly two inputs; for other rows they stay empty, and PlusEventRows::Collect receives the
    // count.
    if (inputs.size() == 2) {
      uikit::UIInput* id = RowInput(*row, "bhead", inputs);
      uikit::UIInput* events = RowInput(*row, "bcon", inputs);
      if (id == nullptr || events == nullptr || id == events) {
        read.inputs = 0;  // not the id and the events inputs
      } else {
        read.id = id->value();
        read.events = events->value();
      }
    }
    rows.push_back(std::move(read));
  }
  return PlusEventRows::Collect(rows, type);
}

void MapEditorUI::UpdatePlusEvents(const std::string& strPlusEvents) {
  uikit::UIGrid* grid = plusGrid.get();
  engine::GameObject* rowTemplate = plusItemTemplate.get();
  if (grid == nullptr || rowTemplate == nullptr) return;
  // Rows are hidden and then reused from the first slot. Going from three events to two leaves the
  // third row hidden, ready for AddPlusEvent.
  for (engine::GameObject* row : EventRows()) row->SetActive(false);
  if (!strPlusEvents.empty()) {
    const std::vector<EventList::Entry> entries = EventList::Parse(strPlusEvents);
    for (std::size_t k = 0; k < entries.size(); ++k) {
      const std::string name = "event_" + std::to_string(indexPrefix + static_cast<int>(k));
      engine::GameObject* row = CellNamed(*grid, *rowTemplate, name);
      if (row == nullptr) continue;
      row->SetActive(true);
      std::vector<uikit::UIInput*> inputs;
      CollectAll(*row, inputs);
      if (uikit::UIInput* id = RowInput(*row, "bhead", inputs)) id->Set(entries[k].id, false);
      if (uikit::UIInput* events = RowInput(*row, "bcon", inputs)) events->Set(entries[k].events, false);
    }
  }
  ArrangeLater(grid, plusScrollView.get());
}

void MapEditorUI::AddPlusEvent() {
  uikit::UIGrid* grid = plusGrid.get();
  engine::GameObject* rowTemplate = plusItemTemplate.get();
  if (grid == nullptr || rowTemplate == nullptr) return;
  const std::vector<engine::GameObject*> rows = EventRows();
  const auto shown = static_cast<int>(
      std::count_if(rows.begin(), rows.end(), [](engine::GameObject* r) { return r->activeSelf(); }));
  // The count of shown rows serves as the next slot number, which works because shown rows occupy
  // the slots from the first one without gaps. With two rows shown, the new one is slot
  // indexPrefix + 2.
  const std::string name = "event_" + std::to_string(indexPrefix + shown);
  engine::GameObject* row = CellNamed(*grid, *rowTemplate, name);
  if (row == nullptr) return;
  row->SetActive(true);
  std::vector<uikit::UIInput*> inputs;
  CollectAll(*row, inputs);
  // The slot may be a reused row that still holds the texts of a deleted event, so its inputs are
  // emptied.
  for (uikit::UIInput* input : inputs) {
    input->defaultText.clear();
    input->Set("", false);
  }
  // Equality means there was no hidden row to reuse, so CellNamed made a new one, which needs a
  // place in the grid and linked colliders. A reused row got both earlier.
  if (shown == static_cast<int>(rows.size())) ArrangeLater(grid, plusScrollView.get());
}

// ---- stepping and saving ---------------------------------------------------------------------

bool MapEditorUI::GoStage(int dir) {
  MapEditor* map = editor();
  if (map == nullptr) return false;
  // Stepping back from the first stage stays on kFirstStage and loads it again. A gap in the ids
  // ends the step with false, as the next existing stage is not searched for.
  const int id = std::max(currentStageID + dir, kFirstStage);
  const ConfigRow* row = data().GetStageInfo(id);
  if (row == nullptr) return false;
  // The title is built before loading, so it does not depend on the row pointer remaining valid
  // while the stage loads.
  const std::string title = StageTitle(id, *row);
  if (!map->OnLoadStage(id)) return false;
  initUIParams(map->mapSize, title, id);
  return true;
}

bool MapEditorUI::SaveFromDialog(int stageID) {
  MapEditor* map = editor();
  return map != nullptr &&
         map->OnSave(ValueOf(inputStageName), stageID,
                     NumberText::IntOrZero(ValueOf(inputSectionID)), ValueOf(inputSavePath));
}

void MapEditorUI::SaveCurrentStage() {
  MapEditor* map = editor();
  if (map == nullptr) return;
  if (currentStageID <= 0) {
    Log::Error("###### current stage id <= 0");
    return;
  }
  const ConfigRow* row = data().GetStageInfo(currentStageID);
  if (row == nullptr) {
    Log::Error("###### stageId error : " + std::to_string(currentStageID));
    return;
  }
  // A copy, because it is still needed for the log line after the save, when the row pointer may
  // no longer be valid.
  const std::string section(row->Get("Section"));
  SetValue(inputStageName, std::string(row->Get("Name")));
  SetValue(inputSectionID, section);
  // Applied before saving, as btn_save1 does before it opens the dialog, so both ways of saving
  // write a grid that has had this pass.
  map->BrushBlockAB();
  if (!SaveFromDialog(currentStageID)) return;  // the reason is logged
  Log::Info("****** Save stage done : " + std::to_string(currentStageID) + " section: " + section);
}

engine::Task MapEditorUI::SaveAllStages() {
  isSavingTime = true;
  // The batch begins one step before the stage after DEF_ID_STAGE_MAIN, since GoStage(1) moves on
  // before loading. It stops at the first id that is absent or fails to load, or after
  // kBatchSaveLimit stages. A failed save is logged and does not stop it.
  currentStageID = MapEditor::DEF_ID_STAGE_MAIN;
  for (int i = 0; i < kBatchSaveLimit; ++i) {
    if (!GoStage(1)) break;
    // Yields a frame between loading and saving, and another before the next stage, so the
    // application keeps running its frames during a long batch.
    co_await engine::NextFrame();
    SaveCurrentStage();
    co_await engine::NextFrame();
  }
  isSavingTime = false;
}

void MapEditorUI::PrintStagesMapLimit() {
  MapEditorDataManger& store = data();
  // Drops the held table so that the following GetStageDatas reads the file again and the list
  // matches what is on disk.
  store.CleanStageDatas();
  // The ids are collected first, so the loop that reads the stage files does not iterate over the
  // held table at the same time.
  std::vector<int> ids;
  for (const auto& [id, row] : store.GetStageDatas())
    if (id != MapEditor::DEF_ID_STAGE_MAIN) ids.push_back(id);
  std::string all;
  for (int id : ids) {
    ConfigTable rows;
    store.ReadConfig("stages/" + std::to_string(id) + ".CSV", rows);
    constexpr float kMax = std::numeric_limits<float>::max();
    // The limits start inverted, so the first valid point replaces all four. The upper ones need
    // -kMax, as numeric_limits<float>::min() is the smallest positive normal value and would hide
    // negative maxima.
    float minX = kMax, minY = kMax, maxX = -kMax, maxY = -kMax;
    for (const auto& [index, row] : rows) {
      const std::optional<double> x = NumberText::ParseNumber(row.Get("X"));
      const std::optional<double> y = NumberText::ParseNumber(row.Get("Y"));
      // A row lacking a readable X or Y is left out whole, so half a point cannot widen the box.
      if (!x || !y) continue;
      minX = std::min(minX, static_cast<float>(*x));
      minY = std::min(minY, static_cast<float>(*y));
      maxX = std::max(maxX, static_cast<float>(*x));
      maxY = std::max(maxY, static_cast<float>(*y));
    }
    std::string text;
    // Lists the corners in order around the rectangle. Points (1, 2) and (4, -3) give
    // 1|-3|0;1|2|0;4|2|0;4|-3|0.
    const std::pair<float, float> corners[] = {{minX, minY}, {minX, maxY}, {maxX, maxY}, {maxX, minY}};
    for (const auto& [x, y] : corners) {
      if (!text.empty()) text += ';';
      text += NumberText::Format(static_cast<double>(x)) + "|" +
              NumberText::Format(static_cast<double>(y)) + "|0";
    }
    Log::Info("stage id: " + std::to_string(id) + "\n" + text);
    all += text + "\n";
  }
  Log::Info(all);
  // The clipboard gets one line per stage without its id; the ids appear just in the log lines
  // written for the single stages.
  MapEditorClipboard::Copy(engine(), all);
}

void MapEditorUI::PrintCameraPos() {
  const engine::Vector2 camera = CameraXY();
  // Uses the same cut to two decimals as the camera label, so the copied numbers agree with those
  // on screen.
  MapEditorClipboard::Copy(engine(), TwoDecimals(camera.x) + "|" + TwoDecimals(camera.y) + "|0.0;");
}

}  // namespace mapeditor
