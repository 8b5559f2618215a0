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
  // The base class has already opened the Lua state and `go` is built before this body runs, so
  // both can be used here.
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
  // 0.55 of the one second gives 5.5, and the label shows 5: the fraction is dropped.
  Frame(0.55);
  EXPECT_EQ(label.text, "5");
  EXPECT_EQ(Eval("return tween.value, tween.from, tween.to, tween.enabled"), "5|0|10|true");
  // The total is now 1.05 s, past the end, so the value stops at 10 and the tween disables itself.
  Frame(0.5);
  EXPECT_EQ(label.text, "10");
  EXPECT_EQ(Eval("return tween.enabled"), "false");
}

// A script's tween with a delay and an easing: nothing moves for the delay, then the factor
// follows EaseIn, 1 - cos(pi t / 2): 1 - cos(pi / 8) a quarter of the way, 1 - cos(pi / 4) half way.
TEST_F(TweenScriptTest, ADelayedEaseInWaitsThenEasesIn) {
  ASSERT_TRUE(Run("tw = TweenScale.Begin(go, 1, Vector3.New(1, 1, 1))\n"
                  "tw.from = Vector3.New(0, 0, 0) tw.method = 1 tw.delay = 0.5"));
  EXPECT_EQ(Eval("return tw.method, tw.delay"), "1|0.5");
  const auto scale = [&] { return go->transform().localScale().x; };
  Frame();  // the start
  Frame(0.25);
  EXPECT_FLOAT_EQ(scale(), 1.0f);  // still waiting: not sampled
  Frame(0.5);                      // a quarter of a second past the delay
  EXPECT_NEAR(scale(), 0.07612047f, 1e-4f);
  Frame(0.25);
  EXPECT_NEAR(scale(), 0.29289322f, 1e-4f);
  Frame(0.75);  // past the end
  EXPECT_NEAR(scale(), 1.0f, 1e-4f);
  EXPECT_EQ(Eval("return tw.enabled"), "false");
}

TEST_F(TweenScriptTest, UVAnimMembersAndBadTypes) {
  auto material = std::make_shared<engine::Material>("clip");
  go->AddComponent<engine::MeshRenderer>().setSharedMaterial(material);
  ASSERT_TRUE(Run("uv = go:AddComponent('TweenUVAnim') uv:SetAnimType(2) uv.value = 0.25"));
  // Type 2 writes both sides: 0.25 on the left and 1 - 0.25 = 0.75 on the right.
  EXPECT_FLOAT_EQ(material->GetFloat("_clip_left_U"), 0.25f);
  EXPECT_FLOAT_EQ(material->GetFloat("_clip_right_U"), 0.75f);
  EXPECT_EQ(Eval("return uv.mUVAnimType, uv.value"), "2|0.25");
  EXPECT_NE(Eval("(function() uv:SetAnimType(6) end)()").find("no such animation type: 6"),
            std::string::npos);
  EXPECT_NE(Eval("(function() uv:SetAttrVal(-1, 0) end)()").find("no such animation type: -1"),
            std::string::npos);
  // Both rejected calls left the earlier type in place.
  EXPECT_EQ(Eval("return uv.mUVAnimType"), "2");
  EXPECT_EQ(Eval("return TweenUVAnim.Begin(go, 0, 0.5).value"), "0.5");
}

TEST_F(TweenScriptTest, MeshColourTakesAndGivesColourTablesAndStillReadsVectors) {
  go->AddComponent<engine::MeshRenderer>().setSharedMaterial(
      std::make_shared<engine::Material>("tint"));
  ASSERT_TRUE(Run("mc = go:AddComponent('TweenMeshColor') "
                  "mc.value = {r = 1, g = 0.5, b = 0.25} mc.to = {r = 0, g = 1, b = 0, a = 0.5}"));
  // The table had no `a`, so the alpha reads as 1.
  EXPECT_EQ(Eval("return mc.value.r, mc.value.g, mc.value.b, mc.value.a"), "1|0.5|0.25|1");
  EXPECT_EQ(Eval("return mc.to.g, mc.to.a, mc.from.r"), "1|0.5|1");
  // The 4-vector form older scripts passed is read as r, g, b, a.
  ASSERT_TRUE(Run("mc.from = Vector4.New(0.25, 0, 1, 0.75)"));
  EXPECT_EQ(Eval("return mc.from.r, mc.from.b, mc.from.a"), "0.25|1|0.75");
  ASSERT_TRUE(Run("tw = TweenMeshColor.Begin(go, 0, {r = 0, g = 0, b = 1})"));
  EXPECT_EQ(Eval("return tw.value.b, tw.value.r, tw.enabled"), "1|0|false");
  // The zero-duration Begin is already visible through the earlier handle `mc`, with no frame run.
  EXPECT_EQ(Eval("return mc.value.b, mc.value.g"), "1|0");

  // Widgets take and give the same form; the alpha is the colour's.
  ASSERT_TRUE(Run("w = go:AddComponent('UISprite') w.color = {r = 0.5, g = 0.25, b = 0, a = 0.5}"));
  EXPECT_EQ(Eval("return w.color.r, w.color.g, w.color.a, w.alpha"), "0.5|0.25|0.5|0.5");
  ASSERT_TRUE(Run("w.color = Vector4.New(0, 0, 1, 1)"));
  EXPECT_EQ(Eval("return w.color.b, w.alpha"), "1|1");
}

TEST_F(TweenScriptTest, OwnTweensAreTweensToScripts) {
  go->AddComponent<uikit::UILabel>().text = "0";
  // The tween base's members reach every own tween; TweenRotation360 is a rotation tween with a
  // Begin of its own that may turn past a full turn.
  ASSERT_TRUE(Run("n = TweenNumberLabel.Begin(go, 2, 0, 100) n.style = 1 n.duration = 4\n"
                  "n:ResetToBeginning() n:Sample(0.5, false)\n"
                  "r = TweenRotation360.Begin(go, 1, Vector3.New(0, 0, 720))"));
  EXPECT_EQ(Eval("return n.value, n.style, n.duration"), "50|1|4");
  EXPECT_EQ(Eval("return r.to.z, r.from.z, r.duration, r.quaternionLerp"), "720|0|1|false");
  // 0.125 of 720 degrees is 90; the later 0.625 gives one full turn and 90 more.
  ASSERT_TRUE(Run("r:Sample(0.125, false)"));
  EXPECT_NEAR(go->transform().localEulerAngles().z, 90, 1e-3);
  ASSERT_TRUE(Run("r:Sample(0.625, false)"));  // 450 degrees
  EXPECT_NEAR(go->transform().localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(Eval("return TweenRotation360.Begin(go, 0, Vector3.New(0, 0, 45)).enabled"), "false");
  EXPECT_NEAR(go->transform().localEulerAngles().z, 45, 1e-3);
  // `r` was started with a duration of one second, yet is disabled now: the second Begin reused
  // the component already on `go`.
  EXPECT_EQ(Eval("return r.enabled, go:GetComponent('TweenRotation360') ~= nil"), "false|true");
}

}  // namespace
