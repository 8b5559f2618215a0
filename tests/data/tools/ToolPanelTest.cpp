// The tool panels on a real engine: drawn into the software surface and read back, clicked and
// scrolled through injected input.
#include <gtest/gtest.h>

#include <filesystem>

#include "../TempDir.h"
#include "LogCapture.h"
#include "PictureFixture.h"
#include "data/tools/CSVLanguageToolPanel.h"
#include "data/tools/OrnTranscodingPanel.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/GameObject.h"
#include "uikit/UILabel.h"
#include "uikit/UIPanel.h"
#include "uikit/UISprite.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using engine::InputEvent;
using engine::InputEventType;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Colours of the panel's parts.
constexpr Color32 kBackdrop{26, 28, 33, 255};
constexpr Color32 kArea{41, 43, 51, 255};
constexpr Color32 kButton{51, 115, 204, 255};
// Scroll offsets and thumb positions come out of float arithmetic on the text's bounds (and the
// log's paths, so its wrapping, vary with the folder the tests run in): equal within half a pixel,
// as the scroll view leaves moves under a third of a pixel undone.
constexpr float kOffsetTolerance = 0.5f;

std::string TableText(const std::vector<std::string>& rows) {
  std::string text = "free\nfree\nfree\nID,Name,TempName\nint,string,string\n";
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

class ToolPanelTest : public testsupport::PictureFixture {
 protected:
  ToolPanelTest() : PictureFixture(kWidth, kHeight) {
    engine().application().SetDataPath((dir.path() / "client" / "Assets").string());
  }

  void Put(const std::string& relative, const std::string& text) {
    fs::create_directories((dir.path() / relative).parent_path());
    datatest::TempDir::Write(dir / relative, text);
  }
  std::string Get(const std::string& relative) { return datatest::TempDir::Read(dir / relative); }

  template <class Panel>
  Panel& Open() {
    object = engine::GameObject::Create(engine(), "tool");
    Panel& panel = object->AddComponent<Panel>();
    Frame();
    return panel;
  }

  // A click at screen pixels counted from the top-left, as the panel places its parts.
  void Click(float x, float fromTop) {
    const engine::Vector2 at{x, kHeight - fromTop};
    input().Inject({.type = InputEventType::MouseMove, .position = at});
    Frame();
    input().Inject({.type = InputEventType::MouseDown, .position = at});
    Frame();
    input().Inject({.type = InputEventType::MouseUp, .position = at});
    Frame();
  }
  void Wheel(float x, float fromTop, float delta) {
    input().Inject(
        {.type = InputEventType::MouseMove, .position = engine::Vector2{x, kHeight - fromTop}});
    input().Inject({.type = InputEventType::Wheel, .delta = delta});
    Frame();
  }

  // A pixel counted from the top-left.
  ::testing::AssertionResult At(int x, int fromTop, Color32 want) {
    return PixelIs(x, kHeight - 1 - fromTop, want, 14);
  }

  uikit::UILabel& LogLabel() {
    return *object->transform().Find("LogView/Log")->gameObject().GetComponent<uikit::UILabel>();
  }
  uikit::UIPanel& LogView() {
    return *object->transform().Find("LogView")->gameObject().GetComponent<uikit::UIPanel>();
  }
  // Where the thumb's top is, from the screen's top; -1 when it is hidden.
  float ThumbTop() {
    engine::GameObject& thumb = object->transform().Find("LogThumb")->gameObject();
    if (!thumb.activeSelf()) return -1;
    const auto* sprite = thumb.GetComponent<uikit::UISprite>();
    return kHeight / 2.0f - (thumb.transform().localPosition().y + sprite->height / 2.0f);
  }

  datatest::TempDir dir;
  std::shared_ptr<engine::GameObject> object;
};

TEST_F(ToolPanelTest, LanguagePanelShowsItsButtonsAndRunsTheToolOnAClick) {
  const std::string out = "DataConfig/DataCfg_Output/";
  Put(out + "10_items.CSV", TableText({"1,宝剑,x", "2,Latin,y"}));
  Put(out + "_languages/en/localization_en.CSV", "");
  auto& panel = Open<data::CSVLanguageToolPanel>();
  Render();
  // The area (30, 20) to (770, 520); "导出" from the centre (400, 300) to (640, 420);
  // "检查模式" in the bottom-right corner from (560, 480).
  EXPECT_TRUE(At(10, 10, kBackdrop));
  EXPECT_TRUE(At(200, 200, kArea));
  EXPECT_TRUE(At(405, 305, kButton));
  EXPECT_TRUE(At(635, 415, kButton));
  EXPECT_TRUE(At(395, 305, kArea));
  EXPECT_TRUE(At(645, 305, kArea));
  EXPECT_TRUE(At(565, 595, kButton));
  EXPECT_TRUE(At(555, 595, kBackdrop));
  EXPECT_EQ(LogLabel().text, "");

  Click(500, 400);  // 导出
  EXPECT_EQ(Get(out + "_languages/en/update_en.CSV"), "\xEF\xBB\xBF宝剑,=,\n");
  EXPECT_TRUE(fs::exists(dir.path() / (out + "Data_languages/en/update_en.xlsx")));
  EXPECT_EQ(LogLabel().text, panel.tool().logMsg);
  EXPECT_NE(LogLabel().text.find("生成策划Excel成功！！！"), std::string::npos);
  // The log's first line is drawn in the area's top-left corner: light pixels there.
  Render();
  int light = 0;
  for (int y = 30; y < 60; ++y)
    for (int x = 40; x < 300; ++x) light += Pixel(x, kHeight - 1 - y).r > 150;
  EXPECT_GT(light, 50);

  Click(700, 550);  // 检查模式
  EXPECT_EQ(Get(out + "_languages/en/update_en.CSV"), "\xEF\xBB\xBF宝剑,=,10_items.CSV\n");
  EXPECT_EQ(LogLabel().text.find("生成策划Excel成功"), std::string::npos);

  // A click beside the buttons runs nothing.
  fs::remove(dir.path() / (out + "_languages/en/update_en.CSV"));
  Click(300, 300);
  EXPECT_FALSE(fs::exists(dir.path() / (out + "_languages/en/update_en.CSV")));
}

TEST_F(ToolPanelTest, FailedExportShowsTheReasonAndMakesNoSpreadsheets) {
  testsupport::LogCapture log;
  auto& panel = Open<data::CSVLanguageToolPanel>();
  Click(500, 400);
  const std::string reason =
      "CSV源文件目录不存在! " + (dir.path() / "DataConfig/DataCfg_Output").string() + "\n";
  EXPECT_EQ(panel.tool().logMsg, reason);
  EXPECT_EQ(LogLabel().text, reason);
  EXPECT_FALSE(log.Contains("生成策划Excel成功"));
  EXPECT_EQ(dir.Listing(), "");
}

TEST_F(ToolPanelTest, TranscodingPanelQuitsOnlyAfterAFullRun) {
  auto& panel = Open<data::OrnTranscodingPanel>();
  Render();
  // "导出" centred at the bottom: (280, 480) to (520, 600).
  EXPECT_TRUE(At(285, 595, kButton));
  EXPECT_TRUE(At(275, 595, kBackdrop));
  EXPECT_TRUE(At(515, 485, kButton));
  {
    testsupport::LogCapture log;
    Click(400, 540);
    EXPECT_NE(LogLabel().text.find("CSV源文件目录不存在! "), std::string::npos);
    EXPECT_FALSE(engine().application().IsQuitRequested());
  }
  Put("DataConfig/DataCfg/1_a.CSV", "名字,b\nID\n");
  Click(400, 540);
  EXPECT_EQ(Get("DataConfig/DataCfg_Output/1_a.CSV"), "\xEF\xBB\xBF名字,b\nID\n");
  EXPECT_EQ(LogLabel().text, panel.tool().logMsg);
  EXPECT_TRUE(engine().application().IsQuitRequested());
}

TEST_F(ToolPanelTest, LongLogEndsInViewAndScrollsWithTheWheelOverTheArea) {
  for (int i = 0; i < 60; ++i)
    Put("DataConfig/DataCfg/t" + std::to_string(100 + i) + ".CSV", "名字\n");
  Open<data::OrnTranscodingPanel>();
  EXPECT_EQ(ThumbTop(), -1);  // nothing to scroll yet
  Click(400, 540);
  const uikit::UILabel& label = LogLabel();
  ASSERT_GT(label.height, 500);
  // The end of the log is in view, the thumb at the bottom of the track (32 .. 508).
  const float end = LogView().clipOffset.y;
  EXPECT_LT(end, -(label.height - 500));
  EXPECT_GT(ThumbTop(), 200);
  const float thumbAtEnd = ThumbTop();

  Wheel(200, 200, 2);  // up, over the area
  EXPECT_NEAR(LogView().clipOffset.y, end + 120, kOffsetTolerance);
  EXPECT_LT(ThumbTop(), thumbAtEnd);
  Wheel(200, 560, 2);  // below the area: nothing moves
  EXPECT_NEAR(LogView().clipOffset.y, end + 120, kOffsetTolerance);
  Wheel(200, 200, 1000);  // far past the start: held at the start
  EXPECT_NEAR(LogView().clipOffset.y, 0, kOffsetTolerance);
  EXPECT_NEAR(ThumbTop(), 32, kOffsetTolerance);
  Wheel(200, 200, -1000);  // and at the end
  EXPECT_NEAR(LogView().clipOffset.y, end, kOffsetTolerance);
  // The arrow keys scroll too, wherever the pointer is.
  input().Inject({.type = InputEventType::KeyDown, .key = engine::KeyCode::UpArrow});
  Frame();
  EXPECT_NEAR(LogView().clipOffset.y, end + 60, kOffsetTolerance);
  input().Inject({.type = InputEventType::KeyUp, .key = engine::KeyCode::UpArrow});
  input().Inject({.type = InputEventType::KeyDown, .key = engine::KeyCode::DownArrow});
  Frame();
  EXPECT_NEAR(LogView().clipOffset.y, end, kOffsetTolerance);
}

TEST(ToolPanelLogTest, ALongLogShowsItsLastLines) {
  using data::ToolPanel;
  std::string log;
  for (int i = 1; i <= 400; ++i) log += "line " + std::to_string(i) + "\n";
  const std::string shown = ToolPanel::ShownLog(log);
  EXPECT_EQ(shown.rfind("(100 earlier lines: see the log on the terminal)\nline 101\n", 0), 0u);
  EXPECT_TRUE(shown.ends_with("line 399\nline 400\n"));
  // A last line without its line feed counts; a log that fits is shown whole.
  EXPECT_EQ(ToolPanel::ShownLog(log + "tail").rfind("(101 earlier lines", 0), 0u);
  const std::string fits = log.substr(log.find("line 101\n"));
  EXPECT_EQ(ToolPanel::ShownLog(fits), fits);
  EXPECT_EQ(ToolPanel::ShownLog(""), "");
}

TEST_F(ToolPanelTest, ResizedScreenPlacesEverythingAgain) {
  Open<data::OrnTranscodingPanel>();
  ASSERT_TRUE(engine().screen().SetResolution(1000, 400));
  Frame();
  renderer_.reset();
  Render();
  // The button centred at the bottom of 1000 x 400: (380, 280) to (620, 400), the area
  // (30, 20) to (970, 320).
  const auto at = [&](int x, int fromTop, Color32 want) {
    return PixelIs(x, 399 - fromTop, want, 14);
  };
  EXPECT_TRUE(at(385, 395, kButton));
  EXPECT_TRUE(at(375, 395, kBackdrop));
  EXPECT_TRUE(at(960, 300, kArea));
  EXPECT_TRUE(at(980, 300, kBackdrop));
  EXPECT_EQ(LogLabel().width, 940 - 24 - 6);
}

}  // namespace
