/*
 * Runs UI components through their Lua interface: a list, a popup button, a resizing table
 * background and a play panel. Objects come from script chunks or from JSON templates that scripts
 * then find by name. A frame is stepped so the components can start and lay themselves out, and
 * Eval reads the outcome back. Handlers written in Lua record their calls in globals, which lets
 * the tests count notifications as well as check state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "luabind/Objects.h"
#include "ui/UIComponents.h"
#include "ui/interactive/UIPopupButton.h"
#include "uikit/UIKitComponents.h"

namespace {

class UIComponentScriptTest : public scripttest::ScriptFixture {
 protected:
  UIComponentScriptTest() {
    uikit::RegisterComponents(engine().registry());
    ui::RegisterComponents(engine().registry());
  }
};

TEST_F(UIComponentScriptTest, ListItemCountFromAScript) {
  ASSERT_TRUE(Run("list = GameObject.New('list')\n"
                  "cell = GameObject.New('cell') cell.transform.parent = list.transform\n"
                  "cell:AddComponent('UISprite'):SetDimensions(80, 20)\n"
                  "ui = list:AddComponent('UIList') ui.template = cell ui.itemCount = 3\n"
                  "ui.padding = Vector2.New(10, 0) arranged = 0\n"
                  "ui.onReposition = function() arranged = arranged + 1 end"));
  Frame(0.1);
  // The x of 150 fits a padding of 10 on both sides of each cell 80 wide: a pitch of 100, with the
  // second cell's centre at 100 + 50. The template is switched off and is not counted among the
  // children.
  EXPECT_EQ(Eval("return #ui.children, ui.children[3].name, ui.children[2].transform.localPosition.x, "
                 "arranged, ui.template == cell, cell.activeSelf"),
            "3|cell_3|150|1|true|false");
  ASSERT_TRUE(Run("ui.itemCount = 1 ui.repositionNow = true"));
  // Setting `repositionNow` only marks the list; the flag stays true until the next frame does the
  // work and clears it.
  EXPECT_EQ(Eval("return ui.repositionNow, ui.enabled"), "true|true");
  Frame(0.1);
  // The list transform still has two children: the template and the one remaining item.
  EXPECT_EQ(Eval("return #ui.children, list.transform.childCount, arranged, ui.repositionNow"),
            "1|2|2|false");
  // Out-of-range directions are ignored; a template can be taken away.
  ASSERT_TRUE(Run("ui.direction = 1 ui.direction = 7 ui.template = nil ui:Reposition()"));
  // Reposition works at once, without a frame, and with no template it leaves no items.
  EXPECT_EQ(Eval("return ui.direction, #ui.children, ui.template"), "1|0|nil");
}

TEST_F(UIComponentScriptTest, PopupButtonOpensClosesAndReportsItsValue) {
  ASSERT_TRUE(Run("root = GameObject.New('root') root:AddComponent('UIPanel')\n"
                  "b = GameObject.New('button') b.transform.parent = root.transform\n"
                  "item = GameObject.New('item') item.transform.parent = b.transform\n"
                  "item:AddComponent('UISprite'):SetDimensions(100, 30)\n"
                  "p = b:AddComponent('UIPopupButton') p.template = item\n"
                  "p.items = {'Fire', 'Ice', 3} p.position = 2 p.yPadding = 4\n"
                  "seen = {} p.onChange = function() seen[#seen + 1] = UIPopupButton.current.value end"));
  Frame(0.1);
  EXPECT_EQ(Eval("return p.isOpen, #p.items, p.items[3], p.position, item.activeSelf"),
            "false|3|3|2|false");
  auto* popup = static_cast<ui::UIPopupButton*>(
      engine().scenes().Find("root/button")->GetComponent("UIPopupButton"));
  ASSERT_NE(popup, nullptr);
  // The click is delivered by a direct call, so no pointer input or hit test is involved.
  popup->OnClick();
  // The open list is a child object of the button with one child for each of the three items.
  EXPECT_EQ(Eval("return p.isOpen, b.transform:Find('Drop-down List').childCount"), "true|3");
  ASSERT_TRUE(Run("p:Close()"));
  // Closing takes the list object away at once; no frame runs before this lookup.
  EXPECT_EQ(Eval("return p.isOpen, b.transform:Find('Drop-down List')"), "false|nil");
  ASSERT_TRUE(Run("p.value = 2"));
  // `current` is set while the handler runs, which is how it could read the value 2, and is nil
  // again afterwards.
  EXPECT_EQ(Eval("return #seen, seen[1], UIPopupButton.current"), "1|2|nil");
  ASSERT_TRUE(Run("p.onChange = nil p.value = 0"));
  // Without a handler the value still changes, and nothing more is recorded.
  EXPECT_EQ(Eval("return #seen, p.value"), "1|0");
  // A script may name the current button itself; a destroyed one reads as nil.
  ASSERT_TRUE(Run("UIPopupButton.current = p"));
  EXPECT_EQ(Eval("return UIPopupButton.current == p"), "true");
  ASSERT_TRUE(Run("Object.Destroy(b)"));
  EXPECT_EQ(Eval("return UIPopupButton.current"), "nil");
}

TEST_F(UIComponentScriptTest, TableBackgroundReportsItsItemsAndHeight) {
  const auto doc = nlohmann::json::parse(R"({"name": "table", "components": [
      {"type": "UISprite"},
      {"type": "UITableResizeBackground", "fields": {"columns": 2, "padding": [0, 5]}}],
      "children": [
        {"name": "b", "components": [{"type": "UISprite", "fields": {"width": 40, "height": 50}}]},
        {"name": "a", "components": [{"type": "UISprite", "fields": {"width": 40, "height": 50}}]},
        {"name": "off", "active": false,
         "components": [{"type": "UISprite", "fields": {"width": 40, "height": 50}}]}]})");
  ASSERT_TRUE(engine::Templates::Build(engine(), doc));
  Frame(0.1);
  ASSERT_TRUE(Run("t = GameObject.Find('table'):GetComponent('UITableResizeBackground')"));
  // Two items in one row of two, then the empty row: 50 + 10 + 0 + 10.
  EXPECT_EQ(Eval("return #t.children, t.children[1].gameObject.name, t.mHeight"), "2|b|70");
  // Sorting 1 orders the items by name, and the inactive one now counts, giving a, b, off.
  // `mHeight` is written after Reposition, because the layout computes it too.
  ASSERT_TRUE(Run("t.sorting = 1 t.hideInactive = false t:Reposition() t.mHeight = 3"));
  EXPECT_EQ(Eval("return #t.children, t.children[1].gameObject.name, t.children[3].gameObject.name, "
                 "t.mHeight"),
            "3|a|off|3");
}

TEST_F(UIComponentScriptTest, PlayPanelFromAScriptHearsTheOpenAndCloseEnds) {
  const auto doc = nlohmann::json::parse(R"({"name": "dialog", "components": [
      {"type": "AnimationPlayer", "fields": {"clipName": "Dialog-Forward", "duration": 0.2}},
      {"type": "AnimationPlayer", "fields": {"clipName": "Dialog-Back", "duration": 0.2}}]})");
  ASSERT_TRUE(engine::Templates::Build(engine(), doc));
  ASSERT_TRUE(Run("heard = {} d = GameObject.Find('dialog') pp = UIPlayPanel.Get(d)\n"
                  "pp.onAnimationFinished = function(go, opened)\n"
                  "  heard[#heard + 1] = go.name .. (opened and ' open' or ' closed') end\n"
                  "pp:Play(true)"));
  // Four frames of 0.1 s outlast the 0.2 s clip, so the end is reported before the next Play.
  Frames(4, 0.1);
  ASSERT_TRUE(Run("pp:Play(false)"));
  Frames(4, 0.1);
  // Each Play was reported once, and a second Get returns the same component instead of adding
  // another.
  EXPECT_EQ(Eval("return #heard, heard[1], heard[2], UIPlayPanel.Get(d) == pp, UIPlayPanel.Get(nil)"),
            "2|dialog open|dialog closed|true|nil");
}

}  // namespace
