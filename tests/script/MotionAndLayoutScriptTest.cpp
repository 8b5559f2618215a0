/*
 * Runs the layout, motion and animation components through their script bindings and compares the
 * results on the engine side. The fixture registers the components and publishes one owner object
 * to Lua as `go`; scripts add components to it by name and set their fields. Some effects happen
 * inside the call, others wait for a flag to be seen in the next frame, so the tests run frames
 * between the script and the check. Script globals such as `row` and `shake` carry the components
 * from one chunk to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "luabind/Objects.h"
#include "ui/UIComponents.h"
#include "uikit/UISprite.h"

namespace {

class MotionAndLayoutScriptTest : public scripttest::ScriptFixture {
 protected:
  // `go` already exists here: members are initialised before the constructor body, and after the
  // base fixture that supplies the engine.
  MotionAndLayoutScriptTest() {
    ui::RegisterComponents(engine().registry());
    luabind::PushObject(L(), go.get());
    lua_setglobal(L(), "go");
  }
  uikit::UISprite& Child(int width, int height) {
    auto child = engine::GameObject::Create(engine(), "c", go.get());
    auto& w = child->AddComponent<uikit::UISprite>();
    w.width = width;
    w.height = height;
    return w;
  }
  std::shared_ptr<engine::GameObject> go = engine::GameObject::Create(engine(), "owner");
};

TEST_F(MotionAndLayoutScriptTest, GridsRepositionFromScripts) {
  auto& a = Child(100, 30);
  auto& b = Child(100, 50);
  ASSERT_TRUE(Run("row = go:AddComponent('CommonHorizontalGrid') row.padding = 10 row:Reposition()"));
  // The row is centred on the owner: 100 + 10 + 100 = 210 wide, so the first centre lies at -105 +
  // 50 = -55 and the second at 55.
  EXPECT_FLOAT_EQ(a.transform().localPosition().x, -55);
  EXPECT_FLOAT_EQ(b.transform().localPosition().x, 55);
  // Setting `running` asks for a layout in the next frame, which then clears the flag. That makes
  // it a one-time request and not a mode.
  ASSERT_TRUE(Run("row.alignment = 1 row.running = true"));
  Frame();
  EXPECT_FLOAT_EQ(a.transform().localPosition().x, 0);
  EXPECT_EQ(Eval("return row.running, row.alignment, row.padding"), "false|1|10");
  // A bad alignment raises a script error that Eval returns as text.
  EXPECT_NE(Eval("(function() row.alignment = 4 end)()").find("no such alignment: 4"),
            std::string::npos);

  ASSERT_TRUE(Run("col = go:AddComponent('CommonVerticalGrid') col.padding = 20 col.running = true"));
  Frame();
  // The column is 30 + 20 + 50 = 100 high and runs downwards from 50: the first centre is 50 - 15
  // = 35, the second 50 - 30 - 20 - 25 = -25.
  EXPECT_FLOAT_EQ(a.transform().localPosition().y, 35);
  EXPECT_FLOAT_EQ(b.transform().localPosition().y, -25);
  EXPECT_EQ(Eval("return col.running, col.padding"), "false|20");
}

TEST_F(MotionAndLayoutScriptTest, ShakeLookAtAndRotationEffectFromScripts) {
  auto camera = engine::GameObject::Create(engine(), "Main Camera");
  // The effects below are not told which camera to use, so the tag has to be set before they run.
  camera->setTag("MainCamera");
  camera->AddComponent<engine::Camera>();
  luabind::PushObject(L(), camera.get());
  lua_setglobal(L(), "cam");

  ASSERT_TRUE(Run("shake = go:AddComponent('CommonShakeEffect') "
                  "shake.shakeDir = Vector3.New(3, 0, 0) shake.shakeTime = 0.5 shake:Play()"));
  EXPECT_EQ(Eval("return shake.shakeTime, shake.shakeDir.x, shake.shakeDir.y"), "0.5|3|0");
  Frames(3);
  EXPECT_NE(camera->transform().position().x, 0);
  EXPECT_EQ(camera->transform().position().y, 0);
  // The position is stored in the same chunk as Stop, before another frame runs. Stopping leaves
  // the camera where it is, and later frames must not move it.
  ASSERT_TRUE(Run("shake:Stop() here = cam.transform.position.x"));
  Frames(2);
  EXPECT_EQ(Eval("return cam.transform.position.x == here"), "true");

  ASSERT_TRUE(Run("look = go:AddComponent('CommonLookAtObject')"));
  Frame();
  EXPECT_EQ(Eval("return look.lookAtTarget == cam.transform"), "true");
  // A separate object, as `go` now carries the look-at component and its rotation should not mix
  // with this one.
  auto spinner = engine::GameObject::Create(engine(), "spinner");
  luabind::PushObject(L(), spinner.get());
  lua_setglobal(L(), "spinner");

  ASSERT_TRUE(Run(R"(
    spin = spinner:AddComponent('CommonSpriteRotationEffect')
    spin:AddPathRotation(0, 0, 10, 20, 0)
    spin:AddPathRotation(45, 5, 10, 20, 0)
    spin:RegMoveEndFunc(function() ended = true end)
    spin:StartEffect())"));
  // StartEffect merely sets mIsBegin; the set-up that turns mIsInit true happens in the following
  // frame.
  EXPECT_EQ(Eval("return spin.mIsBegin, spin.mIsInit"), "true|false");
  Frame(0.1);
  EXPECT_EQ(Eval("return spin.mIsInit"), "true");
  Frame(0.3);
  Frame(0.3);
  EXPECT_NEAR(spinner->transform().localEulerAngles().z, 45, 1e-3);
  ASSERT_TRUE(Run("spin:Stop() spin:ClearPath() spin:ResetAll()"));
  EXPECT_EQ(Eval("return spin.mIsBegin, spin.mIsInit, ended"), "true|false|nil");
  // The path was cleared above, so both calls run on an empty path and must do so without a script
  // error.
  ASSERT_TRUE(Run("spin.mIsBegin = false spin:BeginPath() spin:MovePath()"));
  EXPECT_NEAR(spinner->transform().localEulerAngles().z, 0, 1e-3);
}

TEST_F(MotionAndLayoutScriptTest, AnimationEventReachesTheScript) {
  ASSERT_TRUE(Run("ev = go:AddComponent('CommonAnimationEvent') "
                  "ev:RegCallBackFunc(function(name, v) got = name .. ':' .. v end)"));
  EXPECT_TRUE(go->SendMessage("OnDayChange", "Friday"));
  EXPECT_EQ(Eval("return got"), "OnDayChange:Friday");
  // Passing nil removes the callback. `got` is reset in the same chunk, so a value left from
  // Friday cannot hide a call.
  ASSERT_TRUE(Run("ev:RegCallBackFunc(nil) got = nil ev:OnDayChange('Saturday')"));
  EXPECT_EQ(Eval("return got"), "nil");
}

}  // namespace
