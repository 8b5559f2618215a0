#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "LogCapture.h"
#include "PictureFixture.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "ui/UIComponents.h"
#include "ui/interactive/DialogLabel.h"
#include "ui/interactive/UIButtonAnima.h"
#include "ui/interactive/UIPopupButton.h"
#include "uikit/UICamera.h"
#include "uikit/UIKitComponents.h"
#include "uikit/UILabel.h"
#include "uikit/UIPanel.h"
#include "uikit/UIRoot.h"
#include "uikit/UISprite.h"

namespace {

using engine::Color32;
using engine::GameObject;

// A 200x200 screen under a UI root of active height 200: one UI unit is one pixel and the UI
// point (x, y) is the screen pixel (x + 100, y + 100). The UI camera clears to white and takes
// touches.
class WidgetPictureTest : public testsupport::PictureFixture {
 protected:
  static constexpr int kUILayer = 5;

  WidgetPictureTest() : PictureFixture(200, 200) {
    uikit::RegisterComponents(engine().registry());
    ui::RegisterComponents(engine().registry());
    root = GameObject::Create(engine(), "UI Root");
    root->setLayer(kUILayer);
    root->AddComponent<uikit::UIRoot>().setActiveHeight(200);
    AddFlatCamera(*root, kUILayer).gameObject().AddComponent<uikit::UICamera>();
    Frame();
  }

  // An object on the UI layer under `parent` (a panel under the root for none).
  GameObject& UIObject(const char* name, GameObject* parent = nullptr) {
    if (parent == nullptr) {
      auto panel = GameObject::Create(engine(), "panel", root.get());
      panel->setLayer(kUILayer);
      panel->AddComponent<uikit::UIPanel>();
      parent = panel.get();
    }
    auto go = GameObject::Create(engine(), name, parent);
    go->setLayer(kUILayer);
    return *go;
  }
  void Touch(engine::InputEventType type, int x, int y) {
    engine::InputEvent e;
    e.type = type;
    e.position = {static_cast<float>(x), static_cast<float>(y)};
    input().Inject(e);
    Frame();
  }
  void Tap(int x, int y) {
    Touch(engine::InputEventType::TouchBegin, x, y);
    Touch(engine::InputEventType::TouchEnd, x, y);
  }
  // Pixels of the rectangle (screen pixels, ends excluded) that `is` accepts.
  template <class F>
  int Count(int x0, int y0, int x1, int y1, F is) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += is(Pixel(x, y)) ? 1 : 0;
    return n;
  }
  static bool Blue(Color32 p) { return p.b > 200 && p.r < 60 && p.g < 60; }
  static bool Red(Color32 p) { return p.r > 200 && p.g < 60 && p.b < 60; }
  // Text ink: light on a blue item, dark on white.
  static bool LightInk(Color32 p) { return p.r > 120 && p.g > 120; }
  static bool DarkInk(Color32 p) { return p.r < 160; }
  // With VELHOST_PICTURE_DIR set, the picture is kept there to be looked at.
  void Save(const char* name) {
    if (const char* dir = std::getenv("VELHOST_PICTURE_DIR")) {
      std::string error;
      EXPECT_TRUE(engine::WritePng(std::string(dir) + "/" + name, image_, error)) << error;
    }
  }

  std::shared_ptr<GameObject> root;
};

// A drop-down button from a template whose links name its item template and its two markers:
// a grey button at UI (0, 60) with a green marker while closed and a red one while open, and
// blue items of 100 x 24 with a white label, opening downward 4 apart.
constexpr const char* kPopupTemplate = R"({
  "name": "Menu", "layer": 5, "components": [{"type": "UIPanel"}],
  "children": [{
    "name": "Button", "layer": 5, "position": [0, 60, 0],
    "components": [
      {"type": "UISprite", "fields": {"width": 100, "height": 24, "color": [0.5, 0.5, 0.5],
                                      "autoResizeBoxCollider": true}},
      {"type": "UIPopupButton", "fields": {"items": ["Fire", "Ice", "Wind"], "yPadding": 4,
        "position": 2, "template": "Item", "HideSprite": "Closed", "PopupSprite": "Open"}}],
    "children": [
      {"name": "Closed", "layer": 5, "position": [40, 0, 0], "components": [
        {"type": "UISprite", "fields": {"width": 12, "height": 12, "color": [0, 1, 0], "depth": 1}}]},
      {"name": "Open", "layer": 5, "position": [40, 0, 0], "components": [
        {"type": "UISprite", "fields": {"width": 12, "height": 12, "color": [1, 0, 0], "depth": 1}}]},
      {"name": "Item", "layer": 5, "components": [
        {"type": "UISprite", "fields": {"width": 100, "height": 24, "color": [0, 0, 1], "depth": 2,
                                        "autoResizeBoxCollider": true}}],
       "children": [{"name": "Label", "layer": 5, "components": [
         {"type": "UILabel", "fields": {"width": 96, "height": 24, "fontSize": 18, "depth": 3,
                                        "alignment": 1}}]}]}]
  }]
})";

TEST_F(WidgetPictureTest, PopupButtonFromATemplateDrawsClosedThenOpenThenClosedAgain) {
  testsupport::LogCapture log;
  ASSERT_TRUE(engine::Templates::Build(engine(), nlohmann::json::parse(kPopupTemplate), root.get()));
  EXPECT_FALSE(log.Contains("link")) << "every link of the template is found";
  Frame();
  // Item rows of the open list in screen pixels: items at UI y 32, 4, -24, each 24 high.
  const int rows[] = {132, 104, 76};
  const auto itemShown = [&](int centreY) {
    return Count(52, centreY - 10, 148, centreY + 10, Blue) > 800;
  };

  Render();
  Save("popup_closed.png");
  EXPECT_TRUE(PixelIs(80, 160, {128, 128, 128, 255}, 2)) << "the button";
  EXPECT_TRUE(PixelIs(140, 160, kGreen)) << "the closed marker";
  for (int y : rows) EXPECT_FALSE(itemShown(y)) << y;
  EXPECT_EQ(Count(0, 0, 200, 146, [](Color32 p) { return p.r < 250; }), 0) << "nothing below";

  Tap(100, 160);
  Frames(10, 0.02);  // the items slide out over 0.1 s
  Render();
  Save("popup_open.png");
  EXPECT_TRUE(PixelIs(140, 160, kRed)) << "the open marker";
  for (int y : rows) {
    EXPECT_TRUE(itemShown(y)) << y;
    EXPECT_GT(Count(52, y - 12, 148, y + 12, LightInk), 20) << "the item's text at " << y;
  }
  EXPECT_EQ(Count(52, 117, 148, 119, Blue), 0) << "the padding between the first two items";
  EXPECT_EQ(Count(0, 0, 200, 60, [](Color32 p) { return p.r < 250; }), 0) << "below the list";

  // Pressing "Ice" selects it and closes the list.
  Tap(60, 104);
  auto* popup = root->transform().Find("Menu/Button")->gameObject().GetComponent<ui::UIPopupButton>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->value(), 1);
  EXPECT_TRUE(log.Contains("1:Ice"));
  Render();
  Save("popup_closed_again.png");
  EXPECT_TRUE(PixelIs(140, 160, kGreen));
  for (int y : rows) EXPECT_FALSE(itemShown(y)) << y;
}

TEST_F(WidgetPictureTest, DialogLabelMidWayShowsOnlyItsFirstLetters) {
  GameObject& dialog = UIObject("dialog");
  auto& label = UIObject("Label", &dialog).AddComponent<uikit::UILabel>();
  label.width = 180;
  label.height = 40;
  label.fontSize = 20;
  label.alignment = uikit::UILabel::Alignment::Left;
  label.color = engine::Color::Black;
  label.text = "MMMMMMM";
  auto& writer = dialog.AddComponent<ui::DialogLabel>();
  writer.charsPerSecond = 10;
  // The label spans screen x 10..190 and y 80..120; its letters run from the left.
  const auto inkIn = [&](int x0, int x1) { return Count(x0, 80, x1, 120, DarkInk); };

  Frames(31, 0.01);  // a letter each 0.1 s
  EXPECT_EQ(label.text, "MMM");
  Render();
  Save("dialog_midway.png");
  const int letters = inkIn(10, 190);
  EXPECT_GT(inkIn(10, 70), 60) << "the first letters";
  EXPECT_EQ(inkIn(70, 190), 0) << "nothing of the rest yet";

  Frames(100, 0.01);
  EXPECT_FALSE(writer.isWriting);
  Render();
  Save("dialog_done.png");
  EXPECT_GT(inkIn(70, 190), 60) << "the whole line";
  EXPECT_GT(inkIn(10, 190), 2 * letters);
}

TEST_F(WidgetPictureTest, ButtonAnimaDrawsTheButtonSmallerWhilePressedAndOvershootsOnRelease) {
  GameObject& button = UIObject("button");
  auto& face = button.AddComponent<uikit::UISprite>();
  face.width = 60;
  face.height = 60;
  face.color = engine::Color::Red;
  face.autoResizeBoxCollider = true;
  face.ResizeCollider();
  button.AddComponent<ui::UIButtonAnima>();
  Frame();
  // The width of red along the middle row.
  const auto drawnWidth = [&] {
    Render();
    return Count(0, 100, 200, 101, Red);
  };
  EXPECT_EQ(drawnWidth(), 60);

  Touch(engine::InputEventType::TouchBegin, 100, 100);
  Frames(10, 0.02);  // past the 0.1 s squeeze
  EXPECT_NEAR(drawnWidth(), 48, 1) << "0.8 of its size while held";
  Save("button_pressed.png");

  Touch(engine::InputEventType::TouchEnd, 100, 100);
  int widest = 0;
  for (int i = 0; i < 20; ++i) {
    Frame(0.01);
    widest = std::max(widest, drawnWidth());
  }
  EXPECT_NEAR(widest, 72, 3) << "the release overshoots to 1.2 of its size";
  EXPECT_EQ(drawnWidth(), 60) << "and settles at its size";
}

}  // namespace
