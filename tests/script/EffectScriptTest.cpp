/*
 * Drives effect and rendering components from Lua and checks the outcome in the C++ objects, in
 * values read back by scripts and in drawn pixels. The fixture registers the UI components and
 * binds one object to the global go, to which the scripts add components by name. Tests alternate
 * between running a script, calling Frame and reading state, because some settings show only after
 * a frame. Lua globals such as m, blur and mod carry components from one chunk to the next within
 * a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "luabind/Objects.h"
#include "ui/UIComponents.h"
#include "ui/render/RapidBlur.h"
#include "ui/render/UIModel.h"

namespace {

using engine::GameObject;

class EffectScriptTest : public scripttest::ScriptFixture {
 protected:
  EffectScriptTest() {
    // Comes before any script runs, since scripts ask for these components by name, as in
    // AddComponent('UIModel'). The member go is initialised before this body, so it can be pushed
    // here, and it keeps the object alive for the whole test.
    ui::RegisterComponents(engine().registry());
    luabind::PushObject(L(), go.get());
    lua_setglobal(L(), "go");
  }
  // Four bytes a pixel, all 255: opaque white, so a renderer's tint appears unchanged in the
  // picture.
  static std::shared_ptr<engine::Texture2D> White(int side) {
    return engine::Texture2D::Create(side, side,
                                     std::vector<std::uint8_t>(side * side * 4, 255));
  }
  std::shared_ptr<GameObject> go = GameObject::Create(engine(), "holder");
};

TEST_F(EffectScriptTest, ModelViewMembersAndTheSharedCameraDepth) {
  auto model = GameObject::Create(engine(), "hero");
  luabind::PushObject(L(), model.get());
  lua_setglobal(L(), "hero");
  // The static depth is set before the component exists, and the view's camera then has depth 3.
  // Reading the static again below still gives 3: making a view does not use it up.
  ASSERT_TRUE(Run("UIModel.cameraDepth = 3 m = go:AddComponent('UIModel') m.modelSceneObject = hero"));
  EXPECT_EQ(Eval("return m.modelSceneObject == hero, m.mModel.gameObject == hero, m.IsLayerChanglable"),
            "true|true|false");
  EXPECT_EQ(Eval("return m.modelCamera.depth, UIModel.cameraDepth, m.mOffsetZ, m.mFov"), "3|3|2|60");
  EXPECT_EQ(Eval("return UIModel.root2attachCamera.gameObject.name"), "UIModel Cameras");
  ASSERT_TRUE(Run("m.orthographic = true m.mOffsetZ = 4"));
  EXPECT_EQ(Eval("return m.orthographic, m.mDepressionAngle, m.modelCamera.orthographic"),
            "true|0|true");
  Frame();
  EXPECT_FLOAT_EQ(model->transform().position().z, 46);
  // Unlike the model view, the particle view reports its layer as changeable; a scene object that
  // was not set reads as nil.
  EXPECT_EQ(Eval("p = go:AddComponent('UIParticle') return p.IsLayerChanglable, p.modelSceneObject"),
            "true|nil");
}

TEST_F(EffectScriptTest, BlurStaticsMaskModifierAndLayerSet) {
  ASSERT_TRUE(Run("blur = go:AddComponent('RapidBlur')"));
  Frame();
  EXPECT_EQ(Eval("return RapidBlur.ChangeValue, RapidBlur.ChangeValue2, blur.CurShader"),
            "2|3|Custom/RapidBlur");
  // Set on the class, not on blur, yet read back from the component after a frame.
  ASSERT_TRUE(Run("RapidBlur.ChangeValue3 = 1"));
  Frame();
  EXPECT_EQ(Eval("return blur.BlurIterations"), "1");

  ASSERT_TRUE(Run("tex = go:AddComponent('UITexture') mask = go:AddComponent('TextureMask_Oval')"
                  " mask.RadiusX = 0.5 mask:Apply()"));
  // Apply sets Running at once, and one frame later it is false again. CenterY was not set, so 0.5
  // is its default.
  EXPECT_EQ(Eval("return mask.Running, mask.RadiusX, mask.CenterY"), "true|0.5|0.5");
  Frame();
  EXPECT_EQ(Eval("return mask.Running"), "false");

  ASSERT_TRUE(Run("fx = go:AddComponent('UIEffect') fx.UseBgBlur = true"));
  EXPECT_EQ(Eval("return fx.UseBgMask, fx.UseBgBlur"), "false|true");

  // Added before mod because the first command already acts on this renderer before any frame.
  auto& renderer = go->AddComponent<engine::MeshRenderer>();
  // Given -1, the order 6 is in place without a frame. Given 1, the order 8 shows after one frame,
  // and the 2 given with 5 is not what shows then, although it was issued before the 8.
  ASSERT_TRUE(Run("mod = go:AddComponent('ObjectModifyer') mod:SetCommand(-1, 1, '6')"
                  " mod:SetCommand(5, 1, '2') mod:SetCommand(1, 1, '8')"));
  EXPECT_EQ(renderer.sortingOrder, 6);
  Frame();
  EXPECT_EQ(renderer.sortingOrder, 8);

  ASSERT_TRUE(Run("set = go:AddComponent('CommonRenererLayerSet') set.orderInLayer = 4"));
  EXPECT_EQ(Eval("return set.orderInLayer"), "4");
  // The set's own value reads back at once; after this frame its 4 has replaced the 8 left by mod.
  Frame();
  EXPECT_EQ(renderer.sortingOrder, 4);
  // The refused value raises a script error, so Eval gives the message and never reaches return 1.
  EXPECT_NE(Eval("set.orderInLayer = 7 return 1").find("no such order in layer: 7"), std::string::npos);
}

TEST_F(EffectScriptTest, SetSkeletonShaderSwapsTheMaterialsUnderTheObject) {
  auto original = std::make_shared<engine::Material>("skin");
  original->SetTexture("_MainTex", White(2));
  auto child = GameObject::Create(engine(), "body", go.get());
  child->AddComponent<engine::MeshRenderer>().setSharedMaterial(original);
  // The renderers sit on a child while the script passes the parent go, so the call has to look
  // below the object it is given.
  auto& skeleton = child->AddComponent<engine::SkeletonRenderer>();
  ASSERT_TRUE(Run("GameUtil.SetSkeletonShader(go, 'Custom/UVClip')"));
  ASSERT_EQ(skeleton.customMaterialOverride.size(), 1u);
  EXPECT_EQ(skeleton.customMaterialOverride.begin()->second->shader, "Custom/UVClip");
  // An unknown shader is no script error, and the earlier override stays in place.
  ASSERT_TRUE(Run("GameUtil.SetSkeletonShader(go, 'No/Such')"));
  EXPECT_EQ(skeleton.customMaterialOverride.begin()->second->shader, "Custom/UVClip");
  // A transform in place of the game object does fail the call.
  luabind::PushObject(L(), &child->transform());
  lua_setglobal(L(), "t");
  EXPECT_NE(Eval("GameUtil.SetSkeletonShader(t, 'Custom/Sea')").find("error"), std::string::npos);

  // The modifier's statics: the swap on one object, and the cache of swapped materials.
  luabind::PushObject(L(), child.get());
  lua_setglobal(L(), "body");
  ASSERT_TRUE(Run("ObjectModifyer.SetSkeletonMaterial(body, 'Custom/Sea')"));
  EXPECT_EQ(skeleton.customMaterialOverride.begin()->second->shader, "Custom/Sea");
  // Swapped materials are cached under the shader's name and the texture's instance id written as
  // text.
  const std::string id = std::to_string(original->GetTexture("_MainTex")->instanceId());
  EXPECT_EQ(Eval("m = ObjectModifyer.GetMaterial('Custom/Sea', '" + id +
                 "') return m.shader, m:GetTexture('_MainTex') ~= nil"),
            "Custom/Sea|true");
  // GetMaterial hands out the cached object itself: the shader changed to x is seen by the next
  // call, and the entry is still found under its old name. An unknown pair gives nil.
  EXPECT_EQ(Eval("m.shader = 'x' return ObjectModifyer.GetMaterial('Custom/Sea', '" + id +
                 "').shader, ObjectModifyer.GetMaterial('No/Such', 'k')"),
            "x|nil");
}

TEST_F(EffectScriptTest, SpriteRendererColourAndOrderFromScriptsReachThePicture) {
  engine().screen().SetResolution(100, 50);
  auto cam = GameObject::Create(engine(), "camera");
  cam->transform().setLocalPosition({0, 0, -10});
  auto& camera = cam->AddComponent<engine::Camera>();
  camera.orthographic = true;
  // Half the view's height: 5 units over 50 pixels give the 10 pixels a unit on which the sample
  // points rest.
  camera.orthographicSize = 2.5f;
  camera.clearFlags = engine::Camera::ClearFlags::SolidColor;
  camera.backgroundColor = engine::Color::Black;
  // Two white squares of 2 x 2 units, the second half over the first.
  auto sprite = engine::Sprite::Create(White(10), {0, 0, 10, 10}, {0.5f, 0.5f}, 5);
  auto a = GameObject::Create(engine(), "a");
  auto b = GameObject::Create(engine(), "b");
  b->transform().setLocalPosition({1, 0, 0});
  a->AddComponent<engine::SpriteRenderer>().sprite = sprite;
  b->AddComponent<engine::SpriteRenderer>().sprite = sprite;
  luabind::PushObject(L(), a.get());
  lua_setglobal(L(), "a");
  luabind::PushObject(L(), b.get());
  lua_setglobal(L(), "b");
  ASSERT_TRUE(Run("ra = a:GetComponent('SpriteRenderer') rb = b:GetComponent('SpriteRenderer')"
                  " ra.color = {r = 1, g = 0, b = 0, a = 1} rb.color = {r = 0, g = 0, b = 1, a = 1}"));
  auto renderer = engine::SdlRenderer::CreateHeadless(100, 50);
  ASSERT_NE(renderer, nullptr);
  engine::SceneRenderer scene;
  engine::Image image;
  // Reads image by reference, so the same lambda serves both pictures. Rows are 100 pixels of four
  // bytes: (45, 25) starts at (25 * 100 + 45) * 4 = 10180. Alpha is left out.
  const auto at = [&](int x, int y) {
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * 100 + x) * 4];
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  };
  scene.Render(engine(), *renderer);
  ASSERT_TRUE(renderer->ReadPixels(image));
  // 10 pixels a unit, the origin at (50, 25): a spans 40..60, b 50..70.
  EXPECT_EQ(at(45, 25), "255,0,0");
  EXPECT_EQ(at(55, 25), "0,0,255");  // equal order and distance: the later one on top
  EXPECT_EQ(at(65, 25), "0,0,255");
  // A higher order beats the later position, so a now covers the overlap at x = 55. Green instead
  // of red shows that the pixel comes from the second render; x = 65 lies outside a and stays
  // blue.
  ASSERT_TRUE(Run("ra.sortingOrder = 1 ra.color = {r = 0, g = 1, b = 0, a = 1}"));
  scene.Render(engine(), *renderer);
  ASSERT_TRUE(renderer->ReadPixels(image));
  EXPECT_EQ(at(55, 25), "0,255,0");
  EXPECT_EQ(at(65, 25), "0,0,255");
}

}  // namespace
