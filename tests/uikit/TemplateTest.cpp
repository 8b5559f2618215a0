/*
 * Builds object trees from JSON through the template builder and checks that the fields reach the
 * UI components. The fixture registers the UI component types first, since the templates refer to
 * them by name. The tests cover a full screen with references between objects, field values that
 * cannot be used, and roots whose scale must be right before a frame has run. Where a test counts
 * errors, its log capture is created before the build so that it sees them.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "UIFixture.h"
#include "engine/scene/Templates.h"
#include "uikit/TweenPosition.h"
#include "uikit/UIInput.h"
#include "uikit/UIKitComponents.h"
#include "uikit/UILabel.h"
#include "uikit/UIPanel.h"
#include "uikit/UIProgressBar.h"
#include "uikit/UIRoot.h"
#include "uikit/UIToggle.h"

namespace {

class TemplateTest : public uitest::UIFixture {
 protected:
  TemplateTest() { uikit::RegisterComponents(engine().registry()); }
};

TEST_F(TemplateTest, BuildsAConfiguredScreen) {
  // Enum fields are written as numbers: clipping 3 turns clipping on, pivot 0 is TopLeft and style
  // 1 is Loop. Fields such as label, activeSprite and foregroundWidget hold the name of a child
  // object, which the build turns into a reference to a component on that child.
  const auto doc = nlohmann::json::parse(R"({
    "name": "screen", "layer": "UI",
    "components": [{"type": "UIPanel", "fields": {"depth": 3, "clipping": 3,
                    "baseClipRegion": [0, 0, 400, 300], "clipSoftness": [2, 2]}}],
    "children": [
      {"name": "name", "layer": 5, "components": [
        {"type": "UISprite", "fields": {"width": 200, "height": 40, "pivot": 0, "depth": 2,
                                        "color": [1, 0, 0], "autoResizeBoxCollider": true}},
        {"type": "BoxCollider"},
        {"type": "UIInput", "fields": {"defaultText": "your name", "label": "text"}}],
       "children": [{"name": "text", "components": [
          {"type": "UILabel", "fields": {"text": "", "fontSize": 24}}]}]},
      {"name": "sound", "components": [
        {"type": "UIToggle", "fields": {"startsActive": true, "group": 2,
                                        "activeSprite": "check"}}],
       "children": [{"name": "check", "components": [{"type": "UISprite"}]}]},
      {"name": "bar", "components": [
        {"type": "UIProgressBar", "fields": {"value": 0.25, "foregroundWidget": "fill"}},
        {"type": "TweenPosition", "fields": {"to": [10, 0, 0], "duration": 2, "style": 1}}],
       "children": [{"name": "fill", "components": [{"type": "UISprite"}]}]}
    ]})");
  auto screen = engine::Templates::Build(engine(), doc, root.get());
  ASSERT_TRUE(screen);
  // Components get a frame to start and settle before their results are read.
  Frame();
  auto* panel = screen->GetComponent<uikit::UIPanel>();
  EXPECT_EQ(panel->depth, 3);
  EXPECT_TRUE(panel->hasClipping());
  auto& name = screen->transform().Find("name")->gameObject();
  auto* sprite = name.GetComponent<uikit::UISprite>();
  EXPECT_EQ(sprite->pivot, uikit::UIWidget::Pivot::TopLeft);
  // Three numbers are enough for a colour; the result equals the opaque Red constant.
  EXPECT_EQ(sprite->color, engine::Color::Red);
  // The template gives the collider no size. It takes 200 by 40 from the sprite beside it, which
  // has autoResizeBoxCollider set.
  EXPECT_EQ(name.GetComponent<engine::BoxCollider>()->size(), (engine::Vector3{200, 40, 0}));
  auto* input = name.GetComponent<uikit::UIInput>();
  // The label's own text is empty, so the input shows its default text through the label found by
  // name.
  EXPECT_EQ(input->resolvedLabel()->text, "your name");
  EXPECT_EQ(input->resolvedLabel()->fontSize, 24);
  auto* toggle = screen->transform().Find("sound")->gameObject().GetComponent<uikit::UIToggle>();
  EXPECT_TRUE(toggle->value());
  EXPECT_EQ(toggle->activeSprite->gameObject().name(), "check");
  auto& bar = screen->transform().Find("bar")->gameObject();
  EXPECT_FLOAT_EQ(bar.GetComponent<uikit::UIProgressBar>()->value(), 0.25f);
  // The bar passes its value on to the widget named as its foreground: 0.25 becomes the sprite's
  // fill amount.
  EXPECT_FLOAT_EQ(
      bar.transform().Find("fill")->gameObject().GetComponent<uikit::UISprite>()->fillAmount,
      0.25f);
  EXPECT_EQ(bar.GetComponent<uikit::TweenPosition>()->style, uikit::UITweener::Style::Loop);
  // The input takes touches through the UI camera: its top-left corner is at the screen centre.
  EXPECT_EQ(HitAt({650, 350}), &name);
}

TEST_F(TemplateTest, BadFieldsAreLoggedAndSkipped) {
  testsupport::LogCapture log;
  // Good and bad fields are mixed on purpose: height follows three unusable values on the same
  // sprite and must still be applied.
  const auto doc = nlohmann::json::parse(R"({
    "name": "bad", "components": [
      {"type": "UISprite", "fields": {"pivot": 9, "width": "wide", "color": [1, 2], "height": 7}},
      {"type": "UIPanel", "fields": {"clipping": 1}},
      {"type": "UIToggle", "fields": {"activeSprite": "missing"}}]})");
  auto bad = engine::Templates::Build(engine(), doc, root.get());
  ASSERT_TRUE(bad);
  Frame();
  EXPECT_EQ(log.Errors().size(), 4u);
  auto* sprite = bad->GetComponent<uikit::UISprite>();
  // A rejected field leaves the component's default in place: pivot Center, width 100 and, on the
  // panel, clipping None.
  EXPECT_EQ(sprite->pivot, uikit::UIWidget::Pivot::Center);
  EXPECT_EQ(sprite->width, 100);
  EXPECT_EQ(sprite->height, 7);
  EXPECT_EQ(bad->GetComponent<uikit::UIPanel>()->clipping, uikit::UIPanel::Clipping::None);
  // A name that matches no object leaves the reference empty, and the toggle itself is still
  // built.
  EXPECT_FALSE(bad->GetComponent<uikit::UIToggle>()->activeSprite);
}

TEST_F(TemplateTest, ARootScalesToItsActiveHeightAtOnce) {
  testsupport::LogCapture log;
  const auto doc = nlohmann::json::parse(R"({"name": "ui", "children": [
      {"name": "tall", "components": [{"type": "UIRoot", "fields": {"activeHeight": 1000}}]},
      {"name": "bad", "components": [{"type": "UIRoot", "fields": {"activeHeight": "high"}}]}]})");
  auto ui = engine::Templates::Build(engine(), doc, nullptr);
  ASSERT_TRUE(ui);
  auto& tall = ui->transform().Find("tall")->gameObject();
  // The scale is 2 / activeHeight, so 1000 units fill a height of 2 world units: 2 / 1000 = 0.002.
  EXPECT_FLOAT_EQ(tall.transform().localScale().x, 0.002f);  // before any frame
  EXPECT_FLOAT_EQ(uikit::UIRoot::ActiveHeightFor(tall), 1000.0f);
  auto* bad = ui->transform().Find("bad")->gameObject().GetComponent<uikit::UIRoot>();
  EXPECT_EQ(bad->activeHeight(), 720);  // the default stays
  // Even with its field rejected, this root is scaled, from the default height of 720.
  EXPECT_FLOAT_EQ(bad->transform().localScale().y, 2.0f / 720);
  EXPECT_EQ(log.Errors().size(), 1u);
  tall.GetComponent<uikit::UIRoot>()->setActiveHeight(500);
  // The setter rescales at once as well, on z like the other axes: 2 / 500 = 0.004.
  EXPECT_FLOAT_EQ(tall.transform().localScale().z, 0.004f);
}

}  // namespace
