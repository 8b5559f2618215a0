#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "luabind/Objects.h"
#include "ui/UIComponents.h"
#include "uikit/UILabel.h"

namespace {

class TweenScriptTest : public scripttest::ScriptFixture {
 protected:
  TweenScriptTest() {
    ui::RegisterComponents(engine().registry());
    luabind::PushObject(L(), go.get());
    lua_setglobal(L(), "go");
  }
  std::shared_ptr<engine::GameObject> go = engine::GameObject::Create(engine(), "counter");
};

TEST_F(TweenScriptTest, NumberLabelBeginCountsTheLabel) {
  auto& label = go->AddComponent<uikit::UILabel>();
  label.text = "99";
  ASSERT_TRUE(Run("tween = TweenNumberLabel.Begin(go, 1, 0, 10)"));
  EXPECT_EQ(label.text, "0");
  Frame(0.1);  // the tween starts: factor 0
  Frame(0.55);
  EXPECT_EQ(label.text, "5");
  EXPECT_EQ(Eval("return tween.value, tween.from, tween.to, tween.enabled"), "5|0|10|true");
  Frame(0.5);
  EXPECT_EQ(label.text, "10");
  EXPECT_EQ(Eval("return tween.enabled"), "false");
}

TEST_F(TweenScriptTest, UVAnimMembersAndBadTypes) {
  auto material = std::make_shared<engine::Material>("clip");
  go->AddComponent<engine::MeshRenderer>().setSharedMaterial(material);
  ASSERT_TRUE(Run("uv = go:AddComponent('TweenUVAnim') uv:SetAnimType(2) uv.value = 0.25"));
  EXPECT_FLOAT_EQ(material->GetFloat("_clip_left_U"), 0.25f);
  EXPECT_FLOAT_EQ(material->GetFloat("_clip_right_U"), 0.75f);
  EXPECT_EQ(Eval("return uv.mUVAnimType, uv.value"), "2|0.25");
  EXPECT_NE(Eval("(function() uv:SetAnimType(6) end)()").find("no such animation type: 6"),
            std::string::npos);
  EXPECT_NE(Eval("(function() uv:SetAttrVal(-1, 0) end)()").find("no such animation type: -1"),
            std::string::npos);
  EXPECT_EQ(Eval("return uv.mUVAnimType"), "2");
  EXPECT_EQ(Eval("return TweenUVAnim.Begin(go, 0, 0.5).value"), "0.5");
}

}  // namespace
