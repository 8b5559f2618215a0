// The editor panel in the editor scene, driven by taps on its buttons, cells and toggles.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "PanelFixture.h"
#include "engine/render/Camera.h"
#include "mapeditor/MapEditorClipboard.h"
#include "mapeditor/MapEditorUIBlockCell.h"
#include "mapeditor/MapEditorUICell.h"
#include "uikit/UIInput.h"
#include "uikit/UILabel.h"
#include "uikit/UIRoot.h"
#include "uikit/UITexture.h"
#include "uikit/UIToggle.h"

namespace mapeditortest {
namespace {

using mapeditor::BlockState;
using mapeditor::BrushType;

class MapEditorUITest : public PanelFixture {
 protected:
  MapEditorUITest() {
    UseSmallTables();
    OpenEditor();
  }

  bool Shown(const std::string& path) {
    engine::GameObject* go = Part(path);
    return go != nullptr && go->activeInHierarchy();
  }
  std::string Text(const std::string& path) {
    engine::GameObject* go = Part(path);
    auto* label = go != nullptr ? go->GetComponentInChildren<uikit::UILabel>(true) : nullptr;
    return label != nullptr ? label->text : "<none>";
  }
  std::string Value(const std::string& path) {
    engine::GameObject* go = Part(path);
    auto* input = go != nullptr ? go->GetComponent<uikit::UIInput>() : nullptr;
    return input != nullptr ? input->value() : "<none>";
  }
  void Type(const std::string& path, const std::string& text) {
    Part(path)->GetComponent<uikit::UIInput>()->Set(text, true);
  }
  // The texts of the shown centre list cells, in order.
  std::vector<std::string> CenterList() {
    std::vector<std::string> out;
    for (const auto& c : Part("objCenter/centerScrollView/centerGrid")->children())
      if (c->activeSelf()) out.push_back(c->name() + " " + c->GetComponent<mapeditor::MapEditorUICell>()->label->text);
    return out;
  }
};

TEST_F(MapEditorUITest, StartsWithTheBlockBrushChosenAndEverythingElseHidden) {
  // The editor's start brush shows as chosen, with its window, the palette.
  EXPECT_EQ(map->brushType, BrushType::Block);
  EXPECT_TRUE(Part("brushType_1")->GetComponent<uikit::UIToggle>()->value());
  EXPECT_TRUE(Shown("win_block"));
  for (const char* hidden : {"objCenter", "objSave", "objConfirm", "objImportOld", "win_state",
                             "win_group", "win_hp", "win_plant", "win_plus"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  EXPECT_EQ(Value("inputMapsize"), "10");
  EXPECT_EQ(Text("labelStageName"), "关卡名称");
  EXPECT_EQ(Text("labelPlantShow"), "植物:ON");
  // The palette: the eraser and every kind, the cell template hidden, kind 0 selected.
  std::vector<std::string> cells;
  for (const auto& c : Part("win_block/blockScrollView/blockGrid")->children())
    if (c->activeSelf()) cells.push_back(c->name());
  EXPECT_EQ(cells, (std::vector<std::string>{"block_0", "block_300000", "block_300001", "block_300002"}));
  EXPECT_TRUE(Part("win_block/blockScrollView/blockGrid/block_0/check")->activeSelf());
  EXPECT_FALSE(Part("win_block/blockScrollView/blockGrid/block_300000/check")->activeSelf());
}

// At 1280 x 720 the side panels take 240 pixels each: the start view shows the whole 10 x 10
// map between them, its labels big enough to read.
TEST_F(MapEditorUITest, TheStartViewShowsTheWholeMapBetweenThePanelsWithReadableLabels) {
  engine::Camera* camera = map->mainCamera.get();
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(map->mBlocks.size(), 100u);
  for (const auto& [key, block] : map->mBlocks) {
    // A cell reaches about 1.3 units to either side of its centre.
    for (const float side : {-1.3f, 1.3f}) {
      engine::Vector3 edge = block->transform().position();
      edge.x += side;
      const float x = camera->WorldToScreenPoint(edge).x;
      EXPECT_GT(x, 240.0f) << key;
      EXPECT_LT(x, 1040.0f) << key;
    }
  }
  // A group shown on a block: its text at least 10 pixels high.
  const std::string key = map->mBlocks.begin()->first;
  map->BrushBlockID(key, 300000);
  map->BrushBlockGroup(key, 7);
  Frame();
  engine::Transform* label = map->FindBlock(key)->transform().Find("block_3dUI/obj_group/label");
  ASSERT_NE(label, nullptr);
  const float fontSize = static_cast<float>(label->gameObject().GetComponent<uikit::UILabel>()->fontSize);
  const engine::Vector3 bottom = label->position();
  const engine::Vector3 top = bottom + engine::Vector3(0, fontSize * label->lossyScale().y, 0);
  EXPECT_GE(camera->WorldToScreenPoint(top).y - camera->WorldToScreenPoint(bottom).y, 10.0f);
}

// The panel is laid out for 1280 x 720: on a 4:3 screen the UI root grows taller so both side
// panels stay on the screen and their buttons answer taps; a wider screen keeps 720.
TEST_F(MapEditorUITest, TheWholePanelStaysOnANarrowerScreen) {
  uikit::UIRoot* root = engine().scenes().Find("UI Root")->GetComponent<uikit::UIRoot>();
  ASSERT_NE(root, nullptr);
  const struct {
    int width, height, activeHeight;
  } screens[] = {{1024, 768, 960}, {800, 600, 960}, {1920, 720, 720}, {1280, 720, 720}};
  for (const auto& s : screens) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    engine().screen().SetResolution(s.width, s.height);
    Frame();
    EXPECT_EQ(root->activeHeight(), s.activeHeight);
    testsupport::LogCapture log;
    Tap("btn_new");  // the top left button of the left panel
    EXPECT_TRUE(log.Contains("onClick=btn_new"));
  }
}

// The middle dialogs take turns: one opened while another is up closes it, so it never sits
// under the other's inputs and buttons.
TEST_F(MapEditorUITest, AMiddleDialogClosesTheOneBeforeIt) {
  const struct {
    const char* button;
    const char* shown;
  } steps[] = {{"btn_import_old", "objImportOld"},
               {"btn_save1", "objSave"},
               {"btn_list", "objCenter"},
               {"btn_import_old", "objImportOld"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.button);
    Tap(step.button);
    for (const char* dialog : {"objCenter", "objSave", "objConfirm", "objImportOld"})
      EXPECT_EQ(Shown(dialog), std::string(dialog) == step.shown) << dialog;
  }
}

TEST_F(MapEditorUITest, BrushTogglesPickTheBrushAndShowOnlyItsWindow) {
  Tap("brushType_1");
  EXPECT_EQ(map->brushType, BrushType::Block);
  EXPECT_TRUE(Shown("win_block"));
  // A palette cell picks the kind; its texture arrived from the pack.
  Tap("win_block/blockScrollView/blockGrid/block_300001");
  EXPECT_EQ(map->brushBlockID, 300001);
  EXPECT_EQ(ui->blockSelectedIndex, 300001);
  EXPECT_TRUE(Part("win_block/blockScrollView/blockGrid/block_300001/check")->activeSelf());
  EXPECT_FALSE(Part("win_block/blockScrollView/blockGrid/block_0/check")->activeSelf());
  EXPECT_NE(Part("win_block/blockScrollView/blockGrid/block_300001/texture")
                ->GetComponent<uikit::UITexture>()->mainTexture, nullptr);

  Tap("brushType_2");
  EXPECT_EQ(map->brushType, BrushType::State);
  EXPECT_FALSE(Shown("win_block"));
  EXPECT_TRUE(Shown("win_state"));
  Tap("win_state/blockState_3");
  EXPECT_EQ(map->brushBlockState, BlockState::Black);
  // The lock brush shares the group window.
  Tap("brushType_6");
  EXPECT_EQ(map->brushType, BrushType::Lock);
  EXPECT_TRUE(Shown("win_group"));
  Tap("brushType_3");
  EXPECT_TRUE(Shown("win_group"));
  Tap("win_group/btn_group");
  EXPECT_EQ(CenterList(), (std::vector<std::string>{"group_100000 0", "group_100001 1",
                                                    "group_100002 2", "group_100003 500"}));
  Tap("objCenter/centerScrollView/centerGrid/group_100003");
  EXPECT_EQ(map->brushGroupID, 500);
  EXPECT_EQ(Text("win_group/labelGroup"), "500");
  EXPECT_FALSE(Shown("objCenter"));
}

TEST_F(MapEditorUITest, TypeListsFilterPlantsAndBoxesAndItemsFitTheirPreview) {
  Tap("brushType_5");
  Tap("win_plant/btn_box");
  EXPECT_EQ(CenterList(), (std::vector<std::string>{"type_100000 ---", "type_100001 箱子"}));
  EXPECT_EQ(ui->plantShowType, 2);
  Tap("win_plant/btn_plant");
  EXPECT_EQ(CenterList(), (std::vector<std::string>{"type_100000 ---", "type_100001 植物",
                                                    "type_100002 宝箱"}));
  Tap("objCenter/centerScrollView/centerGrid/type_100001");
  EXPECT_EQ(CenterList(), (std::vector<std::string>{"level_100000 默认-1级", "level_100001 树-2级"}));
  Tap("objCenter/centerScrollView/centerGrid/level_100001");
  EXPECT_EQ(map->brushPlantID, 120100);
  EXPECT_EQ(map->plantShowType, 1);
  EXPECT_FALSE(Shown("objCenter"));
  EXPECT_EQ(Text("win_plant/plantUILabel"), "树-2级");
  EXPECT_EQ(Text("win_plant/plantBoxUILabel"), "空");
  ASSERT_TRUE(FramesUntil([&] { return Shown("win_plant/plantUITexture"); }));
  auto* texture = Part("win_plant/plantUITexture")->GetComponent<uikit::UITexture>();
  EXPECT_EQ(texture->width, 400);  // 800 x 400 shrunk by 2
  EXPECT_EQ(texture->height, 200);
  // The "---" type chooses no item and clears both previews.
  Tap("win_plant/btn_plant");
  Tap("objCenter/centerScrollView/centerGrid/type_100000");
  EXPECT_EQ(map->brushPlantID, 0);
  EXPECT_EQ(Text("win_plant/plantUILabel"), "空");
  EXPECT_FALSE(Shown("win_plant/plantUITexture"));
}

TEST_F(MapEditorUITest, TheEventEditorReadsItsRowsIntoTheTwoLists) {
  testsupport::LogCapture log;
  Tap("brushType_7");
  ui->UpdatePlusEvents("5#a;12000#c;5#b");
  Frames(3);
  EXPECT_EQ(ui->GetPlusEventByUI(0), "5#a|b");
  EXPECT_EQ(ui->GetPlusEventByUI(1), "12000#c");
  const std::string grid = "win_plus/plusScrollView/plusGrid/";
  EXPECT_EQ(Value(grid + "event_100001/input_bhead"), "12000");
  EXPECT_EQ(Value(grid + "event_100001/input_bcon"), "c");
  // A new row comes empty, without its placeholder; an empty row is skipped with its log line.
  Tap("win_plus/btn_addplus");
  EXPECT_TRUE(Shown(grid + "event_100003"));
  EXPECT_EQ(Part(grid + "event_100003/input_bhead")->GetComponent<uikit::UIInput>()->defaultText, "");
  EXPECT_EQ(ui->GetPlusEventByUI(0), "5#a|b");
  EXPECT_TRUE(log.Contains("****** ignore plus empty event_100003 = :"));
  Type(grid + "event_100003/input_bhead", "7");
  Type(grid + "event_100003/input_bcon", "z");
  EXPECT_EQ(ui->GetPlusEventByUI(0), "5#a|b;7#z");
  // Deleting the first row redraws the rows from what is left.
  Tap(grid + "event_100000/btn_delplus");
  EXPECT_EQ(ui->GetPlusEventByUI(0), "5#b;7#z");
  EXPECT_EQ(ui->GetPlusEventByUI(1), "12000#c");
}

TEST_F(MapEditorUITest, TheSaveDialogProposesTheNextStageAndAsksBeforeOverwriting) {
  Tap("btn_save1");
  EXPECT_TRUE(Shown("objSave"));
  EXPECT_EQ(Value("objSave/inputStageName"), "关卡未命名");
  EXPECT_EQ(Value("objSave/inputSectionID"), "0");
  EXPECT_EQ(Value("objSave/inputSavePath"), "dev01");
  EXPECT_EQ(Value("objSave/inputStageID"), "200003");
  Type("objSave/inputStageID", "200001");
  Tap("objSave/btn_save2");
  EXPECT_TRUE(Shown("objConfirm"));
  EXPECT_TRUE(Shown("objSave"));
  EXPECT_EQ(Text("objConfirm/labelConfirm"), "当前操作会覆盖关卡 200001");
  Tap("objConfirm/close_confirm");
  EXPECT_FALSE(Shown("objConfirm"));
  Tap("objSave/close_save");
  EXPECT_FALSE(Shown("objSave"));
  // A stage ID that is no number saves nothing.
  testsupport::LogCapture log;
  Tap("btn_save1");
  Type("objSave/inputStageID", "abc");
  Tap("objSave/btn_save2");
  EXPECT_TRUE(log.Contains("###### stageId error : abc"));
  EXPECT_TRUE(Shown("objSave"));
}

TEST_F(MapEditorUITest, StatusLabelsKeysAndTheCameraCopy) {
  testsupport::LogCapture log;
  engine::Camera::main(engine())->transform().setPosition({1.239f, -4.567f, -200});
  Frame();
  EXPECT_EQ(Text("labelCameraPosition"), "镜头中心 (1.23, -4.56)");
  Tap("btnSaveCenter");
  EXPECT_EQ(testsupport::TempDir::Read((fs::path(VelGlobal::persistentDataPath) /
                                        mapeditor::MapEditorClipboard::kFileName).string()),
            "1.23|-4.56|0.0;");
  // Quick save without a stage on the grid.
  Chord({engine::KeyCode::LeftControl, engine::KeyCode::L});
  EXPECT_TRUE(log.Contains("###### current stage id <= 0"));
  // The label flags button names what it does next.
  Tap("btn_blockUI");
  EXPECT_FALSE(ui->isShowBlockUI);
  EXPECT_EQ(Text("btn_blockUI"), "隐藏HP分组");
  Tap("btn_plantshow");
  EXPECT_EQ(Text("labelPlantShow"), "植物:OFF");
  EXPECT_EQ(map->objPlantRoot->transform().localScale().x, 0);
  Tap("btn_plantshow");
  EXPECT_EQ(map->objPlantRoot->transform().localScale().x, 1);
}

TEST_F(MapEditorUITest, TheLimitsOfAllStagesAreLoggedAndCopied) {
  testsupport::LogCapture log;
  Tap("btn_save_limit");
  // The largest single-precision value, 3.40282347e38, to seven significant digits in plain
  // notation.
  const std::string big = "3402823" + std::string(32, '0');
  const std::string first = "-1.5|-4|0;-1.5|2|0;3.25|2|0;3.25|-4|0";
  // A stage without rows: its corners at plus and minus the largest single-precision value.
  const std::string empty = big + "|" + big + "|0;" + big + "|-" + big + "|0;-" + big + "|-" +
                            big + "|0;-" + big + "|" + big + "|0";
  EXPECT_TRUE(log.Contains("stage id: 200001\n" + first));
  EXPECT_TRUE(log.Contains("stage id: 200002\n" + empty));
  EXPECT_FALSE(log.Contains("stage id: 200000"));
  EXPECT_EQ(testsupport::TempDir::Read((fs::path(VelGlobal::persistentDataPath) /
                                        mapeditor::MapEditorClipboard::kFileName).string()),
            first + "\n" + empty + "\n");
}

}  // namespace
}  // namespace mapeditortest
