/*
 * Builds small object trees, puts a ui::UIList on the parent and checks which copies of the
 * template it makes, what they are called and where they stand. A test sets the list's fields
 * first and then runs Frame(), in which the first arrangement happens. The list is disabled
 * afterwards, so the tests apply a later itemCount through setRepositionNow() and another Frame(),
 * or through a direct Reposition(). ChildNames() reads the scene's children, while ItemX() reads
 * the list's own items.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "ui/UIComponents.h"
#include "ui/UIList.h"
#include "uikit/UIKitComponents.h"
#include "uikit/UILabel.h"
#include "uikit/UISprite.h"

namespace {

using engine::GameObject;

class UIListTest : public testsupport::EngineFixture {
 protected:
  UIListTest() {
    // The JSON test names its components by type, so both sets must be registered before it calls
    // Templates::Build.
    uikit::RegisterComponents(engine().registry());
    ui::RegisterComponents(engine().registry());
  }
  // A child with a centred widget of the size.
  GameObject& Item(GameObject& parent, const std::string& name, int width, int height) {
    // The returned reference outlives this local pointer because the parent holds its children.
    auto go = GameObject::Create(engine(), name, &parent);
    auto& w = go->AddComponent<uikit::UISprite>();
    w.width = width;
    w.height = height;
    return *go;
  }
  std::vector<std::string> ChildNames() const {
    std::vector<std::string> names;
    // Looks at the child's own flag, so an inactive parent would not mark it as hidden.
    for (const auto& c : list->children())
      names.push_back(c->name() + (c->activeSelf() ? "" : " (hidden)"));
    return names;
  }
  std::vector<float> ItemX(const ui::UIList& l) const {
    std::vector<float> xs;
    for (const auto& c : l.children()) xs.push_back(c->transform().localPosition().x);
    return xs;
  }

  // Initialised after the base fixture, so engine() is ready, but before the constructor body
  // registers the components.
  std::shared_ptr<GameObject> list = GameObject::Create(engine(), "list");
};

TEST_F(UIListTest, DesignTimeChildrenStayHiddenAndCopiesAreMadeReusedAndDestroyed) {
  Item(*list, "note", 10, 10);
  auto& item = Item(*list, "item", 100, 40);
  auto& caption = Item(item, "caption", 80, 20);
  caption.AddComponent<uikit::UILabel>().text = "Gold";
  auto& menu = list->AddComponent<ui::UIList>();
  menu.templateObject = engine::Ref<GameObject>(&item);
  menu.itemCount = 3;
  int arranged = 0;
  menu.onReposition = [&] { ++arranged; };
  Frame();
  // "note" is no longer a direct child, and "_hidden" now stands first. The copies follow the
  // template, so item 0 of the list is scene child 2.
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"_hidden (hidden)", "item (hidden)", "item_1",
                                                    "item_2", "item_3"}));
  ASSERT_EQ(menu.children().size(), 3u);
  EXPECT_EQ(menu.children()[0].get(), list->children()[2].get());
  EXPECT_EQ(arranged, 1);
  EXPECT_FALSE(menu.enabled());
  // Each copy carries the template's components and children, its own ones.
  auto* label = menu.children()[1]->transform().Find("caption")->gameObject()
                    .GetComponent<uikit::UILabel>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Gold");
  EXPECT_NE(label, caption.GetComponent<uikit::UILabel>());
  // Laid out in one row, 100 units apart.
  EXPECT_EQ(ItemX(menu), (std::vector<float>{50, 150, 250}));

  // Kept to compare identity only. The third item is held weakly, so that the test itself does not
  // keep it alive.
  const GameObject* first = menu.children()[0].get();
  std::weak_ptr<GameObject> third = menu.children()[2].lock();
  menu.itemCount = 1;
  menu.setRepositionNow(true);
  Frame();
  EXPECT_EQ(ChildNames(),
            (std::vector<std::string>{"_hidden (hidden)", "item (hidden)", "item_1"}));
  EXPECT_EQ(menu.children()[0].get(), first);  // reused
  // Either outcome counts as destroyed: the object is freed, or something still holds it but it is
  // marked.
  EXPECT_TRUE(third.expired() || third.lock()->destroyed());
  EXPECT_EQ(arranged, 2);

  menu.itemCount = 2;
  menu.Reposition();  // at once once started
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"_hidden (hidden)", "item (hidden)", "item_1",
                                                    "item_2"}));
}

TEST_F(UIListTest, AlignCentreMovesTheLastRowByHalfItsWidth) {
  // With columns 0 the items stay in one row. `x` holds the expected local centres in item order.
  struct Case {
    int columns;
    int count;
    bool alignCenter;
    std::vector<float> x;
  };
  // The shift is half the width of a last row that is not full, and it applies to the items of
  // full rows too. Three cells of 100 in one row move by 150, so 50, 150, 250 become -100, 0, 100.
  // With two columns and three items the shift is 50, which also takes the first row from 50, 150
  // to 0, 100.
  const std::vector<Case> cases = {
      {0, 3, false, {50, 150, 250}},
      {0, 3, true, {-100, 0, 100}},
      // A full last row leaves nothing to centre.
      {2, 4, true, {50, 150, 50, 150}},
      // One item in the last row: moved back by half of its cell.
      {2, 3, true, {0, 100, 0}},
  };
  for (const Case& c : cases) {
    auto host = GameObject::Create(engine(), "row");
    auto& item = Item(*host, "cell", 100, 30);
    auto& menu = host->AddComponent<ui::UIList>();
    menu.templateObject = engine::Ref<GameObject>(&item);
    menu.columns = c.columns;
    menu.itemCount = c.count;
    menu.alignCenter = c.alignCenter;
    Frame();
    EXPECT_EQ(ItemX(menu), c.x) << c.columns << " columns, " << c.count << " items";
    // Removes this case's list before the next case runs its own Frame().
    host->Destroy();
  }
}

TEST_F(UIListTest, RowsRenamingAndAConfiguredTemplate) {
  const auto doc = nlohmann::json::parse(R"({"name": "grid", "components": [
      {"type": "UIList", "fields": {"template": "cell", "columns": 2, "itemCount": 3,
                                    "renameControl": true, "direction": 0, "padding": [0, 5]}}],
      "children": [{"name": "cell", "components": [
          {"type": "UISprite", "fields": {"width": 100, "height": 40}}],
        "children": [{"name": "icon", "children": [{"name": "frame"}]}]}]})");
  auto grid = engine::Templates::Build(engine(), doc);
  ASSERT_TRUE(grid);
  Frame();
  auto* menu = grid->GetComponent<ui::UIList>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->children().size(), 3u);
  const GameObject& second = *menu->children()[1].get();
  EXPECT_EQ(second.name(), "cell_2");
  // renameControl carries the copy's number down to nested children, so lookups by path inside a
  // copy need the suffix at each level.
  ASSERT_NE(second.transform().Find("icon_2/frame_2"), nullptr);
  // Rows of two going down, each 40 high with 5 above and below.
  EXPECT_FLOAT_EQ(menu->children()[0]->transform().localPosition().y, -25);
  // A row takes 40 + 5 + 5 = 50, so the second row's centre is 50 below the first one at -25.
  EXPECT_FLOAT_EQ(menu->children()[2]->transform().localPosition().y, -75);
  EXPECT_FLOAT_EQ(menu->children()[2]->transform().localPosition().x, 50);
}

TEST_F(UIListTest, WithoutATemplateItHidesItsChildrenAndShowsNothing) {
  Item(*list, "a", 10, 10);
  auto& menu = list->AddComponent<ui::UIList>();
  menu.itemCount = 4;
  Frame();
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"_hidden (hidden)"}));
  EXPECT_TRUE(menu.children().empty());
}

TEST_F(UIListTest, ResizeBeforeTheFirstArrangementMakesItemsOnly) {
  auto& item = Item(*list, "item", 100, 40);
  // An offset the layout would not produce, which shows whether a copy still stands where the
  // template stood.
  item.transform().setLocalPosition({7, 0, 0});
  auto& menu = list->AddComponent<ui::UIList>();
  menu.templateObject = engine::Ref<GameObject>(&item);
  menu.itemCount = 2;
  menu.Resize();
  ASSERT_EQ(menu.children().size(), 2u);
  EXPECT_FLOAT_EQ(menu.children()[1]->transform().localPosition().x, 7);  // not laid out yet
  Frame();
  EXPECT_EQ(ItemX(menu), (std::vector<float>{50, 150}));
}

}  // namespace
