#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/task/Task.h"
#include "mapeditor/MapEditorPanel.h"
#include "mapeditor/MapGestureReceiver.h"
#include "mapeditor/SceneLinks.h"

namespace uikit {
class UIGrid;
class UIInput;
class UILabel;
class UIScrollView;
class UITexture;
class UIToggle;
}  // namespace uikit

namespace mapeditor {

class MapEditor;
class MapEditorDataManger;

// The designers' panel of the stage map editor: the block palette, one brush window per brush,
// the centre list (stages, item types, items, groups), the item previews, the event editor of
// the Plus brush, the save, confirm and import dialogs, the keyboard commands and the two
// helpers that copy values to paste into the stage table. Buttons are known by the names of
// their objects (taps reach onClick through the MapGestureListener every collider below the
// panel gets); toggles below the panel call onToggle when their value changes.
class MapEditorUI : public engine::Component, public MapGestureReceiver, public MapEditorPanel {
 public:
  static constexpr std::string_view kTypeName = "MapEditorUI";
  static constexpr int indexPrefix = 100000;
  static constexpr int kFirstStage = 200001;
  static constexpr int kBatchSaveLimit = 200;

  engine::Ref<MapEditor> mapEditor;
  std::string mapEditorPath;  // configured: the editor's object, by its path from a scene root
  bool IsNewEditor = false;
  std::vector<engine::Ref<engine::GameObject>> UIWindows;  // by brush number; may hold empties

  engine::Ref<uikit::UILabel> labelPosition;
  engine::Ref<uikit::UILabel> labelCameraPosition;
  engine::Ref<uikit::UILabel> labelNotice;  // why the last load or save failed
  engine::Ref<uikit::UIInput> inputMapsize;
  engine::Ref<uikit::UILabel> labelStageName;

  engine::Ref<uikit::UIScrollView> blockScrollView;
  engine::Ref<uikit::UIGrid> blockGrid;
  engine::Ref<engine::GameObject> blockItemTemplate;
  std::string blockItemPrefab;  // configured: a built-in template copied into the grid as the cell template
  int blockSelectedIndex = 0;

  engine::Ref<engine::GameObject> objCenter;
  engine::Ref<uikit::UIScrollView> centerScrollView;
  engine::Ref<uikit::UIGrid> centerGrid;
  engine::Ref<engine::GameObject> centerItemTemplate;
  std::string centerItemPrefab;

  engine::Ref<uikit::UITexture> plantUITexture;
  engine::Ref<uikit::UILabel> plantUILabel;
  engine::Ref<uikit::UITexture> plantBoxUITexture;
  engine::Ref<uikit::UILabel> plantBoxUILabel;
  int plantShowType = 1;  // 1 plants, 2 boxes

  engine::Ref<uikit::UILabel> labelGroup;
  engine::Ref<uikit::UILabel> labelHPInput;
  engine::Ref<uikit::UILabel> labelPlantShow;

  engine::Ref<engine::GameObject> objSave;
  engine::Ref<uikit::UIInput> inputStageName;
  engine::Ref<uikit::UIInput> inputStageID;
  engine::Ref<uikit::UIInput> inputSectionID;
  engine::Ref<uikit::UIInput> inputSavePath;
  int currentStageID = 0;

  engine::Ref<engine::GameObject> objImportOld;
  engine::Ref<uikit::UIInput> inputImportStageID;
  engine::Ref<engine::GameObject> objConfirm;
  engine::Ref<uikit::UILabel> labelConfirm;

  engine::Ref<uikit::UIScrollView> plusScrollView;
  engine::Ref<uikit::UIGrid> plusGrid;
  engine::Ref<engine::GameObject> plusItemTemplate;
  std::string plusItemPrefab;

  bool isShowPlants = true;
  bool isShowBlockUI = true;
  bool isSavingTime = false;

  SceneLinks links;  // the scene links above, configured by path below the panel

  void onClick(engine::GameObject& sender) override;
  void onToggle(uikit::UIToggle& toggle);
  void initUIParams(int mapSize, const std::string& stageName, int stageId);
  std::string GetPlusEventByUI(int type) override;
  void UpdatePlusEvents(const std::string& strPlusEvents) override;
  void ShowHPInput(const std::string& text) override;
  void ShowNotice(const std::string& text) override;
  void AddPlusEvent();
  void setUIPlantState(bool v);

  // Lists of the centre and the palette.
  void UpdateBlockPalette();
  void UpdateStageList();
  void UpdatePlantTypes(int showType);
  void UpdatePlantItems(int typeID);
  void UpdateGroupList();
  void OnSelectPlantID(int plantID);

  // Stepping and saving.
  bool GoStage(int dir);
  void SaveCurrentStage();
  engine::Task SaveAllStages();
  void PrintStagesMapLimit();
  void PrintCameraPos();

  // The editor this panel drives, once linked.
  MapEditor* editor();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct ListEntry {
    int id = 0;
    std::string text;
  };

  MapEditorDataManger& data();
  // Sizes the UI root so the whole panel shows on the screen.
  void FitScreen();
  // Shows one of the middle dialogs (list, save, import) and closes the others.
  void ShowDialog(engine::Ref<engine::GameObject>& dialog);
  // Without a linked cell template, the configured built-in template becomes the grid's first
  // child, hidden.
  void MakeTemplate(engine::Ref<engine::GameObject>& cellTemplate, const std::string& prefab,
                    uikit::UIGrid* grid);
  // Shows the entries in the centre list, in cells named prefix + (100000 + position).
  void ShowCenterList(std::string_view prefix, const std::vector<ListEntry>& entries);
  // The child of `grid` named `name`, copied from `cellTemplate` when there is none.
  engine::GameObject* CellNamed(uikit::UIGrid& grid, engine::GameObject& cellTemplate,
                                const std::string& name);
  // Arranges the grid in the next frame and returns the scroll view to its start after that.
  void ArrangeLater(uikit::UIGrid* grid, uikit::UIScrollView* scroll);
  engine::Task ArrangeTask(engine::Ref<uikit::UIGrid> grid, engine::Ref<uikit::UIScrollView> scroll);
  // Every collider below the panel, hidden ones included, sends its taps here.
  void LinkColliders();
  void HookToggles();
  void RunCommandKeys();
  void ShowBrushWindow(int brush);
  engine::Task ShowStartBrush(engine::Ref<MapEditor> map);
  void SetUIBlockToggles(engine::GameObject& button, bool on);
  // Saves with the save dialog's name, section and path as stage `stageID`; false when the
  // save failed.
  bool SaveFromDialog(int stageID);
  // The event rows under the plus grid, the template (its first child) left out.
  std::vector<engine::GameObject*> EventRows() const;
  engine::Vector2 CameraXY() const;

  std::string lastPositionText_;
  std::string lastCameraText_;
};

}  // namespace mapeditor
