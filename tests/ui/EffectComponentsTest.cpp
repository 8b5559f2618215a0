/*
 * Checks the components behind the UI's visual effects: model views, blur, sorting orders,
 * camera-facing labels, material swaps, animations, generated meshes and template links. Tests
 * build a small scene with Make, add the component, and step the engine with Frame, because much
 * of the behaviour happens at a component's start or update and not when a field is set. Expected
 * numbers such as mNO 1 and 2 rely on the shared state starting afresh for each test. Tests that
 * copy objects or build them from templates register the component types first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectCopy.h"
#include "engine/scene/Templates.h"
#include "ui/render/Common3DUI.h"
#include "ui/render/Common3DUIScale.h"
#include "ui/UIComponents.h"
#include "ui/render/CommonRenererLayerSet.h"
#include "ui/render/ObjectModifyer.h"
#include "ui/render/PlayFrameAnim.h"
#include "ui/render/PlayHideAnim.h"
#include "ui/render/RapidBlur.h"
#include "ui/render/SeaRenderer.h"
#include "ui/render/SortOrderPanel.h"
#include "ui/render/SortOrderParticle.h"
#include "ui/render/TextureMask_Oval.h"
#include "ui/render/UI3DControl.h"
#include "ui/render/UI3DFaceToCamera.h"
#include "ui/render/UI3DLabel.h"
#include "ui/render/UIModel.h"
#include "ui/CommonLookAtObject.h"
#include "ui/PimMark.h"
#include "uikit/UIKitComponents.h"
#include "uikit/UIPanel.h"
#include "uikit/UITexture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class EffectComponentsTest : public testsupport::EngineFixture {
 protected:
  std::shared_ptr<GameObject> Make(const char* name, GameObject* parent = nullptr) {
    return GameObject::Create(engine(), name, parent);
  }
  // Makes a new texture on each call, so tests that compare pointers can tell two of them apart.
  static std::shared_ptr<engine::Texture2D> Pixel() {
    return engine::Texture2D::Create(1, 1, {255, 255, 255, 255});
  }
};

TEST_F(EffectComponentsTest, ModelViewsNumberThemselvesAndWorkInTheirOwnRegions) {
  auto a = Make("a");
  auto b = Make("b");
  auto& first = a->AddComponent<ui::UIModel>();
  auto& second = b->AddComponent<ui::UIModel>();
  // Numbers follow the order in which the views are added, and the camera positions checked below
  // follow the numbers.
  EXPECT_EQ(first.mNO, 1);
  EXPECT_EQ(second.mNO, 2);
  ASSERT_TRUE(first.modelCamera);
  engine::Camera& camera = *first.modelCamera.get();
  // 2048 has just bit 11 set, so the camera is limited to a single layer.
  EXPECT_EQ(camera.cullingMask, 2048u);
  EXPECT_EQ(camera.backgroundColor, (engine::Color{1, 1, 1, 0}));
  EXPECT_EQ(camera.gameObject().transform().parent()->gameObject().name(), "UIModel Cameras");
  EXPECT_EQ(&camera.gameObject().transform().parent()->gameObject(),
            ui::UIModel::root2attachCamera(engine()));
  EXPECT_EQ(first.mUITexture->gameObject().name(), "uimodel_texture");

  Frame();  // nothing hosted: the camera rests
  EXPECT_FALSE(camera.enabled());
  auto modelA = Make("modelA");
  auto modelB = Make("modelB");
  first.setModelSceneObject(modelA.get());
  second.setModelSceneObject(modelB.get());
  // By the end of this frame the camera is on, camera and model are in place, and the render
  // texture exists.
  Frame();
  EXPECT_TRUE(camera.enabled());
  // The x position is 100 times mNO: 100 for the first view and 200 for the second, so neither
  // camera's model stands in the other's place.
  EXPECT_FLOAT_EQ(camera.transform().position().x, 100);
  EXPECT_FLOAT_EQ(second.modelCamera->transform().position().x, 200);
  EXPECT_FLOAT_EQ(camera.transform().position().z, 50);
  // x = d, y = -1 + 2 sin(-20 degrees), z = 50 - 2.
  EXPECT_NEAR(modelA->transform().position().x, 100, 1e-4);
  // The angle is the default depression of 20 degrees, so y is about -1 - 2 * 0.342 = -1.684.
  EXPECT_NEAR(modelA->transform().position().y, -1 - 2 * std::sin(20 * 3.14159265f / 180), 1e-4);
  EXPECT_NEAR(modelA->transform().position().z, 48, 1e-4);
  ASSERT_TRUE(first.mRenderTexture);
  // Camera and widget share one texture: what the camera draws is what the widget shows.
  EXPECT_EQ(camera.targetTexture, first.mRenderTexture);
  EXPECT_EQ(first.mUITexture->mainTexture, first.mRenderTexture);

  // Orthographic: no depression, the camera turned straight.
  first.setOrthographic(true);
  // The switch takes effect inside the call, with no frame in between, and switching back restores
  // the earlier angle of 20.
  EXPECT_TRUE(camera.orthographic);
  EXPECT_FLOAT_EQ(first.mDepressionAngle, 0);
  EXPECT_NEAR(camera.transform().eulerAngles().x, 0, 1e-3);
  EXPECT_NEAR(camera.transform().eulerAngles().y, 180, 1e-3);
  first.setOrthographic(false);
  EXPECT_FLOAT_EQ(first.mDepressionAngle, 20);

  // Destroyed: the camera goes at once, and the model with it when asked.
  first.mAutoDestroy = true;
  // A Ref turns false once its object is gone, which the plain reference held in camera can't
  // show.
  const engine::Ref<GameObject> cameraObject(&camera.gameObject());
  a->Destroy();
  EXPECT_FALSE(cameraObject);
  EXPECT_TRUE(modelA->destroyed());
  // The second view still stands and didn't ask for automatic destruction, so its model must
  // survive the first view's end.
  EXPECT_FALSE(modelB->destroyed());
}

TEST_F(EffectComponentsTest, ACopiedModelViewKeepsOneTextureAndGetsItsOwnCamera) {
  // Copies are made by registered type.
  uikit::RegisterComponents(engine().registry());
  ui::RegisterComponents(engine().registry());
  auto view = Make("view");
  auto& original = view->AddComponent<ui::UIModel>();
  original.mOffsetX = 3;
  auto model = Make("model");
  // A model is hosted before the copy is made, so the last check can prove that the copy doesn't
  // take it over.
  original.setModelSceneObject(model.get());
  auto copy = engine::ObjectCopy::Copy(*view, nullptr, false);
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<ui::UIModel>();
  ASSERT_NE(copied, nullptr);
  // Counts by name, because a view that made a fresh texture beside the copied child would end up
  // with two.
  int textures = 0;
  for (const auto& child : copy->children()) textures += child->name() == "uimodel_texture";
  EXPECT_EQ(textures, 1);
  // The copied link must point at the child inside the copy, not at the original's widget.
  EXPECT_EQ(&copied->mUITexture->gameObject().transform().parent()->gameObject(), copy.get());
  // Settings such as mOffsetX are carried over, but number and camera are per view: a copied
  // number would put both views in the same region.
  EXPECT_EQ(copied->mNO, 2);
  EXPECT_FLOAT_EQ(copied->mOffsetX, 3);
  EXPECT_NE(copied->modelCamera.get(), original.modelCamera.get());
  EXPECT_EQ(copied->modelSceneObject(), nullptr) << "the original's model stays the original's";
}

TEST_F(EffectComponentsTest, BlurPlanHalvesTheSizeAndGrowsTheSpread) {
  // Down-sampling by 2 divides each side by 4, so 1080 x 1920 becomes 270 x 480. One step with
  // pass 0 comes first, then passes 1 and 2 for each of the 3 iterations: 1 + 2 * 3 = 7 steps.
  const auto steps = ui::RapidBlur::Plan(1080, 1920, 2, 3, 3);
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0].pass, 0);
  // The spread of 3 is divided by the same 4, giving 0.75, and each further iteration adds 1.
  const float values[7] = {0.75f, 0.75f, 0.75f, 1.75f, 1.75f, 2.75f, 2.75f};
  const int passes[7] = {0, 1, 2, 1, 2, 1, 2};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(steps[i].width, 270);
    EXPECT_EQ(steps[i].height, 480);
    EXPECT_EQ(steps[i].pass, passes[i]);
    EXPECT_FLOAT_EQ(steps[i].downSampleValue, values[i]);
  }
  // Out-of-range settings still give a picture of at least a pixel and no negative loops.
  const auto odd = ui::RapidBlur::Plan(3, 3, 40, 1, -2);
  // An iteration count of -2 acts as none, which leaves just the pass 0 step, and the width is
  // held at 1 where the division would give 0.
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].width, 1);
}

TEST_F(EffectComponentsTest, BlurSettingsAreSharedThroughTheStatics) {
  auto cam = Make("camera");
  auto& blur = cam->AddComponent<ui::RapidBlur>();
  // Set before the first frame, since that frame publishes the component's value to the shared
  // settings.
  blur.DownSampleNum = 1;
  Frame();
  EXPECT_EQ(ui::RapidBlur::shared(engine()).ChangeValue, 1);
  EXPECT_EQ(blur.CurShader, "Custom/RapidBlur");
  // After the start the flow is reversed: a value written to the shared settings reaches the
  // component on the next frame. DownSampleNum stays 1 because its shared counterpart wasn't
  // changed.
  ui::RapidBlur::shared(engine()).ChangeValue3 = 5;
  Frame();
  EXPECT_EQ(blur.BlurIterations, 5);
  EXPECT_EQ(blur.DownSampleNum, 1);
}

TEST_F(EffectComponentsTest, SortOrderPanelFoldsDepthsIntoSortingOrders) {
  struct Case {
    int depth;
    int order;
    // In these cases every 10000 of depth counts as 100 and the remainder is added: 10005 gives
    // 100 + 5 = 105, and -10005 mirrors it. Small depths pass through unchanged, and the last case
    // shows that an order already set, 3, is replaced by 200.
    int want;
  } cases[] = {{10005, 0, 105}, {42, 0, 42}, {7, 7, 7}, {-10005, 0, -105}, {20000, 3, 200}};
  auto top = Make("top");
  std::vector<uikit::UIPanel*> panels;
  for (const Case& c : cases) {
    auto go = Make("panel", top.get());
    auto& p = go->AddComponent<uikit::UIPanel>();
    p.depth = c.depth;
    p.sortingOrder = c.order;
    panels.push_back(&p);
  }
  // Added to the parent after the panels exist; one frame is enough for it to reach them all.
  top->AddComponent<ui::SortOrderPanel>();
  Frame();
  for (std::size_t i = 0; i < panels.size(); ++i)
    EXPECT_EQ(panels[i]->sortingOrder, cases[i].want) << "depth " << cases[i].depth;
}

TEST_F(EffectComponentsTest, SortOrderParticleSitsOnItsPanel) {
  for (const bool parentOrder : {false, true}) {
    auto panelObject = Make("panel");
    panelObject->AddComponent<uikit::UIPanel>().sortingOrder = 7;
    auto fx = Make("fx", panelObject.get());
    auto& particles = fx->AddComponent<engine::ParticleRenderer>();
    // The flag is set before the first frame, when the order is applied. With it the particles
    // share the panel's 7; without it they go one above, at 8, and draw over the panel.
    fx->AddComponent<ui::SortOrderParticle>().isUsedParentOrder = parentOrder;
    Frame();
    EXPECT_EQ(particles.sortingOrder, parentOrder ? 7 : 8);
  }
  auto lone = Make("lone");  // no panel: nothing changes
  auto& particles = lone->AddComponent<engine::ParticleRenderer>();
  lone->AddComponent<ui::SortOrderParticle>();
  Frame();
  EXPECT_EQ(particles.sortingOrder, 0);
}

TEST_F(EffectComponentsTest, LayerSetPicksThePanelThenSpriteThenParticlesThenMesh) {
  auto withAll = Make("all");
  auto& panel = withAll->AddComponent<uikit::UIPanel>();
  auto& sprite = withAll->AddComponent<engine::SpriteRenderer>();
  auto& set = withAll->AddComponent<ui::CommonRenererLayerSet>();
  // Takes effect at once, and only on the first kind of renderer found: the panel gets the 4 and
  // the sprite on the same object keeps 0.
  set.SetOrder(4);
  EXPECT_EQ(panel.sortingOrder, 4);
  EXPECT_EQ(sprite.sortingOrder, 0);

  auto holder = Make("holder");
  auto& mesh = holder->AddComponent<engine::MeshRenderer>();
  auto child = Make("child", holder.get());
  auto& p1 = child->AddComponent<engine::ParticleRenderer>();
  // A particle renderer two levels down checks that the search covers the whole subtree and sets
  // every match, not just the nearest.
  auto& p2 = Make("grandchild", child.get())->AddComponent<engine::ParticleRenderer>();
  auto& layer = holder->AddComponent<ui::CommonRenererLayerSet>();
  layer.orderInLayer = ui::ElementOrderInLayer::Bubble;
  Frame();  // applied when it starts
  EXPECT_EQ(p1.sortingOrder, 4);
  EXPECT_EQ(p2.sortingOrder, 4);
  // Particles rank before the mesh, so the mesh on the holder itself is passed over while
  // particles exist below it.
  EXPECT_EQ(mesh.sortingOrder, 0);
  // The child takes the grandchild with it, so no particle renderer is left and the mesh becomes
  // the choice for the next SetOrder.
  p1.gameObject().Destroy();
  Frame();
  layer.SetOrder(static_cast<int>(ui::ElementOrderInLayer::Block));
  EXPECT_EQ(mesh.sortingOrder, -1);
}

TEST_F(EffectComponentsTest, UI3DControlFacesTheCameraAndScalesWithDepth) {
  auto eye = Make("eye");
  // The control isn't given a camera; it finds this one by its tag.
  eye->setTag("MainCamera");
  eye->transform().setRotation(engine::Quaternion::Euler(0, 90, 0));  // looking along +x
  eye->AddComponent<engine::Camera>();
  auto label = Make("label");
  auto& control = label->AddComponent<ui::UI3DControl>();
  struct Case {
    float x;
    // With the camera at the origin looking along +x, depth equals x. Depth 50 gives 5, but four
    // times that depth gives only 10, so the scale isn't proportional throughout. A label behind
    // the camera gets 0, which hides it.
    float scale;
  } cases[] = {{50, 5}, {200, 10}, {-30, 0}};
  for (const Case& c : cases) {
    label->transform().setPosition({c.x, 7, 3});  // off the axis: only the depth counts
    Frame();
    EXPECT_FLOAT_EQ(label->transform().localScale().x, c.scale) << "at " << c.x;
  }
  EXPECT_NEAR(label->transform().eulerAngles().y, 90, 1e-3);
  // Depth 100 lies between two cases that gave a visible scale, so the 0 below comes from turning
  // this off.
  control._keepScale = false;
  label->transform().setPosition({100, 0, 0});
  Frame();
  EXPECT_FLOAT_EQ(label->transform().localScale().x, 0);
}

TEST_F(EffectComponentsTest, UI3DLabelUndoesItsParentsTurnEveryTenthLateUpdate) {
  auto parent = Make("parent");
  auto label = Make("label", parent.get());
  auto& undo = label->AddComponent<ui::UI3DLabel>();
  parent->transform().setLocalRotation(engine::Quaternion::Euler(0, 0, 30));
  Frame();  // the first late update acts
  EXPECT_NEAR(label->transform().eulerAngles().z, 0, 1e-3);
  // The counter is reloaded right after acting, so the next nine late updates only count down.
  EXPECT_EQ(undo._curCount, 10);
  parent->transform().setLocalRotation(engine::Quaternion::Euler(0, 0, 60));
  Frames(9);
  // The label still holds its local turn of -30 from the first undo, so under a parent at 60 it
  // shows 60 - 30 = 30.
  EXPECT_NEAR(label->transform().eulerAngles().z, 30, 1e-3);  // not yet
  Frame();
  EXPECT_NEAR(label->transform().eulerAngles().z, 0, 1e-3);
}

TEST_F(EffectComponentsTest, ModifierRunsJobsNowAtStartOrNextFrame) {
  auto go = Make("spine");
  auto& renderer = go->AddComponent<engine::MeshRenderer>();
  // A command is a trigger, a job type and a text value. Trigger -1 runs at once, 0 waits for the
  // start and 1 for the next update; type 1 sets the sorting order and type 0 swaps the skeleton
  // material.
  auto& modifier = go->AddComponent<ui::ObjectModifyer>();
  modifier.SetCommand(5, 1, "3");  // no such trigger: dropped
  EXPECT_EQ(modifier.pending(0) + modifier.pending(1), 0u);
  modifier.SetCommand(-1, 1, "x");  // not a number
  // The whole text has to be a number: "3x" isn't read as 3, and the order stays 0.
  modifier.SetCommand(-1, 1, "3x");
  EXPECT_EQ(renderer.sortingOrder, 0);
  modifier.SetCommand(-1, 1, "3");
  EXPECT_EQ(renderer.sortingOrder, 3);
  // Both jobs are only queued here, so the renderer keeps 3 until the next frame.
  modifier.SetCommand(0, 1, "-4");
  modifier.SetCommand(1, 1, "9");
  modifier.SetCommand(-1, 7, "1");  // no such type
  EXPECT_EQ(renderer.sortingOrder, 3);
  Frame();  // started, then updated: both queues run in that frame
  // The start queue sets -4 first and the update queue then sets 9. The other way round, -4 would
  // remain.
  EXPECT_EQ(renderer.sortingOrder, 9);
  EXPECT_EQ(modifier.pending(0) + modifier.pending(1), 0u);
  modifier.SetCommand(0, 1, "1");  // the start is past: waits for ever
  Frame();
  EXPECT_EQ(renderer.sortingOrder, 9);
}

TEST_F(EffectComponentsTest, SkeletonMaterialSwapIsCachedByShaderAndTexture) {
  const auto texture = Pixel();
  auto original = std::make_shared<engine::Material>("skin");
  original->SetTexture("_MainTex", texture);
  const auto makeSkeleton = [&](const char* name) {
    // Each skeleton gets its own object and renderer but the same source material, so shader and
    // texture, the parts of the cache key, match between them.
    auto go = Make(name);
    go->AddComponent<engine::MeshRenderer>().setSharedMaterial(original);
    return std::pair{go, &go->AddComponent<engine::SkeletonRenderer>()};
  };
  auto [a, skeletonA] = makeSkeleton("a");
  auto [b, skeletonB] = makeSkeleton("b");
  ui::ObjectModifyer::SetSkeletonMaterial(*a, "Custom/UVClip");
  ASSERT_EQ(skeletonA->customMaterialOverride.size(), 1u);
  // Overrides are keyed by the original material, which itself stays as it was; the replacement
  // takes over its main texture.
  const auto swapped = skeletonA->customMaterialOverride.at(original);
  EXPECT_EQ(swapped->shader, "Custom/UVClip");
  EXPECT_EQ(swapped->GetTexture("_MainTex"), texture);
  EXPECT_EQ(skeletonA->MaterialFor(original), swapped);
  ui::ObjectModifyer::SetSkeletonMaterial(*b, "Custom/UVClip");
  EXPECT_EQ(skeletonB->customMaterialOverride.at(original), swapped);  // one cached material
  // The texture half of the key is its instance id as text, so a direct lookup must return the
  // very same material.
  EXPECT_EQ(ui::ObjectModifyer::GetMaterial(engine(), "Custom/UVClip",
                                            std::to_string(texture->instanceId())),
            swapped);

  // No such shader, no main texture, no skeleton: nothing changes.
  ui::ObjectModifyer::SetSkeletonMaterial(*a, "No/Such");
  // A failed swap leaves the earlier override in place instead of clearing it.
  EXPECT_EQ(skeletonA->customMaterialOverride.at(original), swapped);
  auto bare = std::make_shared<engine::Material>("bare");
  auto [c, skeletonC] = makeSkeleton("c");
  // Replaces the shared material with one that has no _MainTex, so there is no texture to build a
  // cache key from.
  c->GetComponent<engine::MeshRenderer>()->setSharedMaterial(bare);
  ui::ObjectModifyer::SetSkeletonMaterial(*c, "Custom/UVClip");
  EXPECT_TRUE(skeletonC->customMaterialOverride.empty());
  auto plain = Make("plain");
  plain->AddComponent<engine::MeshRenderer>().setSharedMaterial(original);
  ui::ObjectModifyer::SetSkeletonMaterial(*plain, "Custom/UVClip");  // no crash, nothing to do

  // Through the modifier's job type 0.
  auto& modifier = b->AddComponent<ui::ObjectModifyer>();
  // For type 0 the value is a shader name. The new shader replaces the earlier override for the
  // same original material.
  modifier.SetCommand(-1, 0, "Custom/Sea");
  EXPECT_EQ(skeletonB->customMaterialOverride.at(original)->shader, "Custom/Sea");
}

TEST_F(EffectComponentsTest, HideAnimationBlinksEveryHalfSecond) {
  auto target = Make("target");
  // The scene keeps the blinker alive after the returned pointer is dropped; the object it hides
  // is a separate one, linked by mHideObj.
  auto& blink = Make("blinker")->AddComponent<ui::PlayHideAnim>();
  blink.mHideObj = target.get();
  blink.mIsPlaying = true;
  Frame(0.25);
  EXPECT_TRUE(target->activeSelf());
  // Frame times add up: 0.25 + 0.25 reaches the half second and toggles once, and the next toggle
  // needs another half second.
  Frame(0.25);  // 0.5 s
  EXPECT_FALSE(target->activeSelf());
  Frame(0.25);
  EXPECT_FALSE(target->activeSelf());
  Frame(0.25);  // 1.0 s
  EXPECT_TRUE(target->activeSelf());
  blink.mIsLoop = false;
  // Another half second would normally hide the target, but without looping the animation ends
  // here and leaves it visible.
  Frame(0.5);  // stops at its last frame without a toggle
  EXPECT_FALSE(blink.mIsPlaying);
  EXPECT_TRUE(target->activeSelf());
}

TEST_F(EffectComponentsTest, FrameAnimationStepsTheMaterialTextures) {
  auto go = Make("anim");
  auto child = Make("mesh", go.get());
  auto& renderer = child->AddComponent<engine::MeshRenderer>();
  renderer.setSharedMaterial(std::make_shared<engine::Material>("frames"));
  // The animation sits on the parent while the renderer is on the child, so it has to find
  // renderers below itself.
  auto& anim = go->AddComponent<ui::PlayFrameAnim>();
  const auto t0 = Pixel();
  const auto t1 = Pixel();
  const auto mask0 = Pixel();
  anim.mMainTexList = {t0, t1};
  // Shorter than the main list on purpose: frame 1 has no mask, so _MaskTex is empty there, and
  // mask0 shows when the index is back at 0.
  anim.mSubTTexList = {mask0};
  // Time per frame, not for the whole animation: each Frame(1.0) moves the index by one.
  anim.mSeconds = 1;
  anim.mIsPlaying = true;
  Frame(1.0);  // a second has passed: the next frame
  EXPECT_EQ(anim.mCurFrameIdx, 1);
  EXPECT_EQ(renderer.material()->GetTexture("_MainTex"), t1);
  EXPECT_EQ(renderer.material()->GetTexture("_MaskTex"), nullptr);
  Frame(1.0);  // wraps
  EXPECT_EQ(anim.mCurFrameIdx, 0);
  EXPECT_EQ(renderer.material()->GetTexture("_MaskTex"), mask0);
  anim.mIsLoop = false;
  // From index 0 the two steps lead to 1 and then to 2, the list's size. Without looping the index
  // isn't wrapped, and the last texture stays on the material.
  Frames(2, 1.0);
  EXPECT_EQ(anim.mCurFrameIdx, 2);  // stays past the end
  EXPECT_EQ(renderer.material()->GetTexture("_MainTex"), t1);
}

TEST_F(EffectComponentsTest, SeaMeshOfTheDefaultsFadesFromBottomToTop) {
  auto go = Make("sea");
  auto& sea = go->AddComponent<ui::SeaRenderer>();
  Frame();
  ASSERT_TRUE(sea.seaMesh);
  const engine::Mesh& mesh = *sea.seaMesh;
  EXPECT_EQ(mesh.name, "seaMesh");
  // Cells are 100 wide and high over 3000 x 1500, so there are 30 * 15 = 450 of them. With 4
  // vertices and 6 indices each, that makes 1800 and 2700; neighbouring cells don't share
  // vertices.
  EXPECT_EQ(mesh.vertices.size(), 1800u);
  EXPECT_EQ(mesh.triangles.size(), 2700u);
  EXPECT_EQ(go->GetComponent<engine::MeshFilter>()->mesh, sea.seaMesh);
  EXPECT_EQ(go->GetComponent<engine::MeshRenderer>()->sharedMaterial(), sea.seaMaterial);
  EXPECT_EQ(sea.seaMaterial->GetColor("_SeaColor"), sea.seaColor);
  // Cell (0, 0): the bottom-left corner, alpha 0.55 below, 0.58 above.
  EXPECT_EQ(mesh.vertices[0], (Vector3{-1500, -750, 0}));
  // Corners go round the cell: vertex 0 is bottom left, 2 is top right and 3 is top left, which is
  // why vertex 3 has the upper alpha.
  EXPECT_EQ(mesh.vertices[2], (Vector3{-1400, -650, 0}));
  EXPECT_NEAR(mesh.colors[0].a, 0.55f, 1e-5);
  EXPECT_NEAR(mesh.colors[3].a, 0.58f, 1e-5);
  EXPECT_NEAR(mesh.colors[0].r, 137.0f / 255, 1e-6);
  EXPECT_NEAR(mesh.colors[0].g, 63.0f / 255, 1e-6);
  // The top row reaches full alpha; triangles (k, k+2, k+1) and (k, k+3, k+2).
  const std::size_t top = 4 * 14;
  // Cells are stored column by column, so cell 14 is the top of the first column. Alpha rises by
  // 0.03 a row: 0.55 + 15 * 0.03 = 1.
  EXPECT_NEAR(mesh.colors[top + 2].a, 1.0f, 1e-5);
  const int first[6] = {0, 2, 1, 0, 3, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(mesh.triangles[i], first[i]);
}

TEST_F(EffectComponentsTest, OvalMaskWithoutAMaterialStillEnablesTheWidget) {
  auto go = Make("photo");
  auto& texture = go->AddComponent<uikit::UITexture>();
  auto& mask = go->AddComponent<ui::TextureMask_Oval>();
  // With no material there is nothing to write to, yet the mask must still finish, or the widget
  // would stay hidden.
  Frame();
  EXPECT_FALSE(mask.Running);
  EXPECT_TRUE(texture.enabled());
  texture.material = std::make_shared<engine::Material>("m");
  // Changing a field, even with a material now present, doesn't restart the mask; the new centre
  // reaches the material only after Apply and a further frame.
  mask.CenterX = 0.25f;
  Frame();
  EXPECT_EQ(texture.material->GetFloat("_CenterX"), 0.0f);  // not asked again
  mask.Apply();
  Frame();
  EXPECT_EQ(texture.material->GetFloat("_CenterX"), 0.25f);
}

TEST_F(EffectComponentsTest, HostedObjectMovesAsideWhenReplaced) {
  auto view = Make("view");
  auto& particle = view->AddComponent<ui::UIParticle>();
  auto first = Make("first");
  auto second = Make("second");
  // Hidden first, so that the check below proves hosting an object switches it on.
  second->SetActive(false);
  particle.setModelSceneObject(first.get());
  // The replaced object isn't destroyed or hidden; it is moved far out of view and remains its
  // owner's to use.
  particle.setModelSceneObject(second.get());
  EXPECT_EQ(particle.modelSceneObject(), second.get());
  EXPECT_TRUE(second->activeSelf());
  EXPECT_EQ(first->transform().position(), (Vector3{-10000, -10000, 0}));
  // Null is allowed and simply leaves the view without a hosted object.
  particle.setModelSceneObject(nullptr);
  EXPECT_EQ(particle.modelSceneObject(), nullptr);
  EXPECT_TRUE(particle.IsLayerChanglable());
  Frame();  // it makes itself a panel
  EXPECT_NE(particle.panel(), nullptr);
}

TEST_F(EffectComponentsTest, Common3DUIDrawsIntoASquareOfItsWidgetsWidth) {
  auto holder = Make("holder");
  // An offset holder makes local and world positions differ, so the position checks below hold
  // only for local coordinates.
  holder->transform().setPosition({0.5f, 0, 0});
  auto cameraObject = Make("camera", holder.get());
  auto& camera = cameraObject->AddComponent<engine::Camera>();
  auto model = Make("model", holder.get());
  auto& texture = Make("texture", holder.get())->AddComponent<uikit::UITexture>();
  // Only the width is set, and both sides of the render texture follow it.
  texture.width = 64;
  auto& view = holder->AddComponent<ui::Common3DUI>();
  view.modelCamera = &camera;
  view.uimodel = &model->transform();
  view.uITexture = &texture;
  Frame();
  ASSERT_TRUE(view.renderTexture);
  EXPECT_EQ(view.renderTexture->width(), 64);
  EXPECT_EQ(view.renderTexture->height(), 64);
  EXPECT_EQ(camera.targetTexture, view.renderTexture);
  EXPECT_EQ(texture.mainTexture, view.renderTexture);
  EXPECT_EQ(camera.transform().localPosition(), (Vector3{0, 0, 500}));
  EXPECT_EQ(model->transform().localPosition(), (Vector3{0, 0, 500}));
  // Destroying the view must also clear the links it made, so that neither camera nor widget keeps
  // using its render texture.
  view.Destroy();
  EXPECT_EQ(camera.targetTexture, nullptr);
  EXPECT_EQ(texture.mainTexture, nullptr);
}

TEST_F(EffectComponentsTest, Common3DUIScaleGrowsWithTheDistanceToTheMainCamera) {
  auto eye = Make("eye");
  eye->setTag("MainCamera");
  eye->AddComponent<engine::Camera>();
  auto label = Make("label");
  auto& scale = label->AddComponent<ui::Common3DUIScale>();
  label->transform().setPosition({0, 0, 1200});
  Frame();
  EXPECT_FLOAT_EQ(label->transform().localScale().x, 1);  // updateScale is off
  scale.updateScale = true;
  Frame();
  // Distance 1200 gives 0.2, while 60, a twentieth of it, still gives 0.07. The scale therefore
  // doesn't shrink in proportion, and a near label stays visible.
  EXPECT_FLOAT_EQ(label->transform().localScale().x, 0.2f);
  label->transform().setPosition({0, 0, 60});
  Frame();
  EXPECT_FLOAT_EQ(label->transform().localScale().x, 0.07f);
}

TEST_F(EffectComponentsTest, FaceToCameraAddsTheCamerasTurnToTheParentUndoing) {
  auto parent = Make("parent");
  auto label = Make("label", parent.get());
  auto& face = label->AddComponent<ui::UI3DFaceToCamera>();
  parent->transform().setLocalRotation(engine::Quaternion::Euler(0, 30, 0));
  Frame();  // no main camera: nothing, and the count waits
  EXPECT_EQ(face._curCount, 0);
  auto eye = Make("eye");
  eye->setTag("MainCamera");
  eye->AddComponent<engine::Camera>();
  eye->transform().setRotation(engine::Quaternion::Euler(0, 50, 0));
  // The counter was still 0, so the label turns on the first frame that has a main camera instead
  // of waiting for a full count.
  Frame();
  // Undoing the parent's 30 gives 330, and 330 + 50 = 380, which is 20 after a full turn. Under
  // the parent that adds up to 30 + 20 = 50 in the world.
  EXPECT_NEAR(label->transform().localEulerAngles().y, 20, 1e-3);  // 330 + 50
  EXPECT_NEAR(label->transform().eulerAngles().y, 50, 1e-3);       // faces as the camera does
}

// Links named by path in a template reach the render, motion and screen components before they
// wake: a view given its camera and texture makes none of its own.
TEST_F(EffectComponentsTest, TemplatesLinkTheObjectsTheEffectsWorkOn) {
  // The template names its components by type, so all three groups must be registered before Build
  // can create them.
  engine::RegisterRenderComponents(engine().registry());
  uikit::RegisterComponents(engine().registry());
  ui::RegisterComponents(engine().registry());
  const auto doc = nlohmann::json::parse(R"({"name": "screen", "components": [
      {"type": "UIModel", "fields": {"mModel": "Hero", "modelCamera": "Eye", "mUITexture": "Tex",
                                     "fx": "Spark"}},
      {"type": "UIParticle", "fields": {"mModel": "Hero"}},
      {"type": "PlayHideAnim", "fields": {"mHideObj": "Blink", "mIsPlaying": true}},
      {"type": "TextureMask_Oval", "fields": {"m_texture": "Tex", "RadiusX": 0.3}},
      {"type": "CommonLookAtObject", "fields": {"lookAtTarget": "Hero"}},
      {"type": "PimMark", "fields": {"host": "Tex", "uiCamera": "Eye"}},
      {"type": "SortOrderParticle", "fields": {"uipanel": "Tex"}}],
    "children": [{"name": "Hero"}, {"name": "Spark"}, {"name": "Blink"},
                 {"name": "Eye", "components": [{"type": "Camera"}]},
                 {"name": "Tex", "components": [{"type": "UITexture"}]}]})");
  // Has to exist before Build, since the message about the link that can't be made is written
  // while the template is built.
  testsupport::LogCapture log;
  auto screen = engine::Templates::Build(engine(), doc);
  ASSERT_TRUE(screen);
  GameObject& hero = screen->transform().Find("Hero")->gameObject();
  GameObject& blink = screen->transform().Find("Blink")->gameObject();
  GameObject& eye = screen->transform().Find("Eye")->gameObject();
  GameObject& tex = screen->transform().Find("Tex")->gameObject();
  auto* view = screen->GetComponent<ui::UIModel>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->modelSceneObject(), &hero);
  EXPECT_EQ(view->modelCamera.get(), eye.GetComponent<engine::Camera>());
  EXPECT_EQ(view->mUITexture.get(), tex.GetComponent<uikit::UITexture>());
  EXPECT_EQ(view->fx.get(), &screen->transform().Find("Spark")->gameObject());
  EXPECT_EQ(screen->transform().Find("uimodel_texture"), nullptr) << "no texture of its own";
  // The shared camera root exists but has no children, because the view was given Eye before it
  // woke.
  EXPECT_EQ(ui::UIModel::root2attachCamera(engine())->transform().childCount(), 0)
      << "no camera of its own";
  // Picked by position: UIParticle is the second entry in the template's component list.
  const auto* particle = dynamic_cast<ui::UIParticle*>(screen->components()[1].get());
  ASSERT_NE(particle, nullptr);
  EXPECT_EQ(particle->modelSceneObject(), &hero);
  EXPECT_EQ(screen->GetComponent<ui::CommonLookAtObject>()->lookAtTarget.get(), &hero.transform());
  EXPECT_EQ(screen->GetComponent<ui::PimMark>()->host.get(), tex.GetComponent<uikit::UITexture>());
  EXPECT_EQ(screen->GetComponent<ui::PimMark>()->uiCamera.get(), eye.GetComponent<engine::Camera>());
  // Tex carries a UITexture but no UIPanel, so this link is reported and left out, while the other
  // links in the template are still made.
  EXPECT_TRUE(log.Contains("link uipanel of component SortOrderParticle on screen to \"Tex\": "
                           "the object has no UIPanel"));
  EXPECT_EQ(screen->GetComponent<ui::TextureMask_Oval>()->m_texture.get(),
            tex.GetComponent<uikit::UITexture>());
  // 0.6 s passes the half-second mark once; a whole second would toggle twice and show the object
  // again.
  Frame(0.6);
  EXPECT_FALSE(blink.activeSelf()) << "the blink toggles the linked object";
  EXPECT_EQ(tex.GetComponent<uikit::UITexture>()->mainTexture, view->mRenderTexture);

  // A copy's view links into the copy.
  auto copy = engine::ObjectCopy::Copy(*screen, nullptr, false);
  const auto* copied = copy->GetComponent<ui::UIModel>();
  // Here the model lies inside the copied tree, so the link moves to the copy's own Hero. When the
  // hosted model is outside the tree, as in the earlier copy test, the copy has none.
  EXPECT_EQ(copied->modelSceneObject(), &copy->transform().Find("Hero")->gameObject());
  EXPECT_EQ(copied->modelCamera.get(), copy->transform().Find("Eye")->gameObject().GetComponent<engine::Camera>());
  EXPECT_EQ(copied->fx.get(), &copy->transform().Find("Spark")->gameObject());
}

}  // namespace
