#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

#include "PictureFixture.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkeletonRenderer.h"
#include "ui/render/Common3DUI.h"
#include "ui/render/CommonRenererLayerSet.h"
#include "ui/render/CommonMeshCombine.h"
#include "ui/render/ObjectModifyer.h"
#include "ui/render/PlayFrameAnim.h"
#include "ui/render/RapidBlur.h"
#include "ui/render/SeaRenderer.h"
#include "ui/render/SortOrderPanel.h"
#include "ui/render/SortOrderParticle.h"
#include "ui/render/TextureMask_Oval.h"
#include "ui/render/UIModel.h"
#include "uikit/UIPanel.h"
#include "uikit/UIRoot.h"
#include "uikit/UISprite.h"
#include "uikit/UITexture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;

// A 200x100 screen under a UI root of active height 100: one UI unit is one pixel, the UI origin
// at the screen's centre (100, 50). The UI camera draws layer 5 and clears to white.
class EffectPictureTest : public testsupport::PictureFixture {
 protected:
  static constexpr int kUILayer = 5;

  EffectPictureTest() {
    root = GameObject::Create(engine(), "UI Root");
    root->setLayer(kUILayer);
    root->AddComponent<uikit::UIRoot>().setActiveHeight(100);
    auto cam = GameObject::Create(engine(), "Camera", root.get());
    cam->setLayer(kUILayer);
    uiCamera = &cam->AddComponent<engine::Camera>();
    uiCamera->orthographic = true;
    uiCamera->orthographicSize = 1;
    uiCamera->nearClipPlane = -10;
    uiCamera->farClipPlane = 10;
    uiCamera->cullingMask = 1u << kUILayer;
    uiCamera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    uiCamera->backgroundColor = Color::White;
  }

  GameObject& Child(GameObject& parent, const char* name, engine::Vector3 at = {}) {
    auto go = GameObject::Create(engine(), name, &parent);
    go->setLayer(kUILayer);
    go->transform().setLocalPosition(at);
    return *go;
  }
  uikit::UIPanel& Panel(const char* name, int sortingOrder) {
    auto& p = Child(*root, name).AddComponent<uikit::UIPanel>();
    p.sortingOrder = sortingOrder;
    return p;
  }
  uikit::UISprite& Square(uikit::UIPanel& panel, int side, Color color) {
    auto& w = Child(panel.gameObject(), "square").AddComponent<uikit::UISprite>();
    w.width = side;
    w.height = side;
    w.color = color;
    return w;
  }
  // A quad mesh of 40 x 40 UI units at (x, 0) drawn with the material over its whole texture.
  GameObject& Quad(GameObject& parent, const char* name, float x,
                   std::shared_ptr<engine::Material> material) {
    GameObject& part = Child(parent, name, {x, 0, 0});
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->vertices = {{-20, -20, 0}, {-20, 20, 0}, {20, 20, 0}, {20, -20, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    part.AddComponent<engine::MeshFilter>().mesh = mesh;
    part.AddComponent<engine::MeshRenderer>().setSharedMaterial(std::move(material));
    return part;
  }
  static std::shared_ptr<engine::Texture2D> Solid(Color32 c, int side) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < side * side; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    return engine::Texture2D::Create(side, side, std::move(rgba));
  }
  // With VELHOST_PICTURE_DIR set, the picture is kept there to be looked at.
  void Save(const char* name) {
    const char* dir = std::getenv("VELHOST_PICTURE_DIR");
    std::string error;
    if (dir != nullptr) {
      EXPECT_TRUE(engine::WritePng(std::string(dir) + "/" + name, image_, error)) << error;
    }
  }

  std::shared_ptr<GameObject> root;
  engine::Camera* uiCamera = nullptr;
};

TEST_F(EffectPictureTest, ModelRenderedIntoTheTextureWidgetAppearsInsideTheWidget) {
  // A red model 1 x 1 unit standing on its pivot, on the model layer.
  auto model = GameObject::Create(engine(), "model");
  model->setLayer(ui::UIModel::kModelLayer);
  auto& sprite = model->AddComponent<engine::SpriteRenderer>();
  sprite.sprite = engine::Sprite::Create(Solid(kRed, 10), {0, 0, 10, 10}, {0.5f, 0}, 10);
  // The view: a 40 x 40 widget centred at UI (50, 0), screen pixel (150, 50).
  GameObject& holder = Child(Panel("panel", 0).gameObject(), "view", {50, 0, 0});
  auto& view = holder.AddComponent<ui::UIModel>();
  view.width = 40;
  view.height = 40;
  view.setModelSceneObject(model.get());
  Frame();
  Frame();
  Render();
  Save("uimodel.png");
  int red = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const Color32 p = Pixel(x, y);
      if (p.r > 200 && p.g < 60 && p.b < 60) {
        ++red;
        EXPECT_TRUE(x >= 130 && x < 170 && y >= 30 && y < 70) << "red at " << x << ", " << y;
      } else {
        EXPECT_TRUE(PixelIs(x, y, kWhite, 60)) << "not the background at " << x << ", " << y;
      }
    }
  }
  EXPECT_GT(red, 100);
  EXPECT_TRUE(PixelIs(150, 45, kRed, 10));

  // The texture follows the model from frame to frame.
  sprite.sprite = engine::Sprite::Create(Solid(kBlue, 10), {0, 0, 10, 10}, {0.5f, 0}, 10);
  Frame();
  Render();
  EXPECT_TRUE(PixelIs(150, 45, kBlue, 10));
}

TEST_F(EffectPictureTest, TwoModelViewsEachShowOnlyTheirOwnModel) {
  // Each view works in its own region of the world: neither camera sees the other's model.
  auto& panel = Panel("panel", 0);
  std::vector<std::shared_ptr<GameObject>> models;
  const auto view = [&](float x, Color32 colour) {
    models.push_back(GameObject::Create(engine(), "model"));
    models.back()->setLayer(ui::UIModel::kModelLayer);
    models.back()->AddComponent<engine::SpriteRenderer>().sprite =
        engine::Sprite::Create(Solid(colour, 10), {0, 0, 10, 10}, {0.5f, 0}, 10);
    auto& v = Child(panel.gameObject(), "view", {x, 0, 0}).AddComponent<ui::UIModel>();
    v.width = 40;
    v.height = 40;
    v.setModelSceneObject(models.back().get());
  };
  view(-50, kRed);   // pixels 30..70
  view(50, kBlue);   // pixels 130..170
  Frame();
  Frame();
  Render();
  Save("uimodel_two.png");
  EXPECT_TRUE(PixelIs(50, 45, kRed, 10));
  EXPECT_TRUE(PixelIs(150, 45, kBlue, 10));
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const Color32 p = Pixel(x, y);
      if (p.r > 200 && p.g < 60 && p.b < 60) {
        EXPECT_TRUE(x >= 30 && x < 70) << x << ", " << y;
      }
      if (p.b > 200 && p.r < 60 && p.g < 60) {
        EXPECT_TRUE(x >= 130 && x < 170) << x << ", " << y;
      }
    }
  }
}

TEST_F(EffectPictureTest, BlurSpreadsAnEdgeOverTheExpectedWidth) {
  // Black left half, white right half, seen by the UI camera with a blur.
  uiCamera->backgroundColor = Color::Black;
  auto& panel = Panel("panel", 0);
  auto& white = Square(panel, 100, Color::White);
  white.width = 100;
  white.height = 100;
  white.transform().setLocalPosition({50, 0, 0});
  Render();
  EXPECT_TRUE(PixelIs(99, 50, kBlack));
  EXPECT_TRUE(PixelIs(100, 50, kWhite));
  auto& blur = uiCamera->gameObject().AddComponent<ui::RapidBlur>();
  Frame();
  Render();
  Save("blur.png");
  // Far from the edge nothing changes.
  EXPECT_TRUE(PixelIs(2, 50, kBlack, 3));
  EXPECT_TRUE(PixelIs(197, 50, kWhite, 3));
  // The three blurs of 7 taps at 0.75, 1.75 and 2.75 texels of the quarter-size picture add up
  // to a spread of about 4.1 of its texels, 16.5 pixels: the rise from 10% to 90% then takes
  // 2.56 of those, about 42 pixels.
  int x10 = -1;
  int x90 = -1;
  for (int x = 0; x < 200; ++x) {
    const int v = Pixel(x, 50).r;
    if (x10 < 0 && v >= 26) x10 = x;
    if (x90 < 0 && v >= 230) x90 = x;
  }
  EXPECT_NEAR(x90 - x10, 42, 6);
  EXPECT_NEAR((x10 + x90) / 2.0, 100, 3);
  // Contrast across the edge: 5 pixels either side differ by a quarter of full contrast.
  EXPECT_NEAR(Pixel(105, 50).r - Pixel(95, 50).r, 61, 15);

  // No such shader: the picture is left as it is.
  blur.ShaderName = "Custom/NoSuchBlur";
  blur.setEnabled(false);
  auto& plain = uiCamera->gameObject().AddComponent<ui::RapidBlur>();
  plain.ShaderName = "Custom/NoSuchBlur";
  Frame();
  Render();
  EXPECT_TRUE(PixelIs(99, 50, kBlack));
  EXPECT_TRUE(PixelIs(100, 50, kWhite));
}

TEST_F(EffectPictureTest, OvalMaskLeavesTheCentreOpaqueAndTheCornersTransparent) {
  uiCamera->backgroundColor = Color::Black;
  auto& panel = Panel("panel", 0);
  auto& texture = Child(panel.gameObject(), "photo").AddComponent<uikit::UITexture>();
  texture.width = 100;
  texture.height = 100;  // pixels 50..150 by 0..100
  texture.mainTexture = Solid(kWhite, 32);
  texture.material = std::make_shared<engine::Material>("mask");
  texture.material->shader = std::string(engine::shaders::kTextureMaskOval);
  auto& mask = texture.gameObject().AddComponent<ui::TextureMask_Oval>();
  mask.RadiusX = 0.3f;
  mask.RadiusY = 0.3f;
  mask.Softness = 0.5f;
  Frame();
  Render();
  Save("oval.png");
  EXPECT_FALSE(mask.Running);
  EXPECT_FLOAT_EQ(texture.material->GetFloat("_RadiusX"), 0.3f);
  EXPECT_TRUE(PixelIs(100, 50, kWhite, 8));
  EXPECT_TRUE(PixelIs(100 + 25, 50, kWhite, 8));  // inside the radius of 30
  for (const auto& [x, y] : {std::pair{51, 1}, {148, 1}, {51, 98}, {148, 98}})
    EXPECT_TRUE(PixelIs(x, y, kBlack, 8)) << x << ", " << y;
  // Within the softness, part of the texture shows.
  const int soft = Pixel(100 + 37, 50).r;
  EXPECT_GT(soft, 20);
  EXPECT_LT(soft, 235);

  // New values reach the picture after Apply.
  mask.RadiusX = 0.5f;
  mask.RadiusY = 0.5f;
  mask.Softness = 0;
  mask.Apply();
  Frame();
  Render();
  EXPECT_TRUE(PixelIs(100 + 45, 50, kWhite, 8));
  EXPECT_TRUE(PixelIs(52, 2, kBlack, 8));
}

TEST_F(EffectPictureTest, ParticleOrderedByItsPanelDrawsBetweenTheTwoPanels) {
  auto& below = Panel("below", 1);
  Square(below, 60, Color::Red);
  auto& above = Panel("above", 3);
  Square(above, 20, Color::Blue);
  GameObject& fx = Child(below.gameObject(), "fx");
  auto& particles = fx.AddComponent<engine::ParticleRenderer>();
  particles.particles.push_back({{0, 0, 0}, 40, Color::Green});  // 40 UI units
  Render();
  EXPECT_TRUE(PixelIs(115, 50, kRed));  // order 0: under the lower panel
  fx.AddComponent<ui::SortOrderParticle>();
  Frame();
  EXPECT_EQ(particles.sortingOrder, 2);
  Render();
  Save("particle_order.png");
  EXPECT_TRUE(PixelIs(100, 50, kBlue));   // the upper panel still covers it
  EXPECT_TRUE(PixelIs(115, 50, kGreen));  // over the lower panel
  EXPECT_TRUE(PixelIs(125, 50, kRed));
}

TEST_F(EffectPictureTest, ParticleViewIsBuiltAgainByItsPanelWhenTheAppResumes) {
  auto& panel = Panel("panel", 0);
  Child(panel.gameObject(), "view").AddComponent<ui::UIParticle>();
  Render();
  const auto built = panel.geometryBuilds();
  Render();
  input().Inject({.type = engine::InputEventType::Pause});
  Frame();
  Render();
  EXPECT_EQ(panel.geometryBuilds(), built);
  input().Inject({.type = engine::InputEventType::Resume});
  Frame();
  Render();
  EXPECT_EQ(panel.geometryBuilds(), built + 1);
  Render();
  EXPECT_EQ(panel.geometryBuilds(), built + 1);
}

TEST_F(EffectPictureTest, SeaFadesTowardsItsBottomRows) {
  uiCamera->backgroundColor = Color::Black;
  // 2 x 1 cells of 100 units, scaled to 0.5: 100 x 50 pixels around the centre.
  GameObject& sea = Child(*root, "sea");
  sea.transform().setLocalScale({0.5f, 0.5f, 1});
  auto& renderer = sea.AddComponent<ui::SeaRenderer>();
  renderer.seaWidth = 2;
  renderer.seaHeight = 1;
  renderer.seaAttenuation = 0.5f;  // alpha 0.5 at the bottom edge, 1 at the top
  renderer.seaColor = {0, 0, 1, 1};
  Frame();
  Render();
  Save("sea.png");
  EXPECT_TRUE(PixelIs(100, 73, {0, 0, 255, 255}, 8));
  EXPECT_TRUE(PixelIs(100, 27, {0, 0, 128, 255}, 8));
  EXPECT_TRUE(PixelIs(100, 90, kBlack));
}

TEST_F(EffectPictureTest, CombinedMeshesDrawAsOneWithAnAtlasOfTheirTextures) {
  GameObject& combo = Child(*root, "combo");
  const auto quad = [&](const char* name, float x, Color32 colour) {
    auto material = std::make_shared<engine::Material>(name);
    material->SetTexture("_MainTex", Solid(colour, 8));
    return &Quad(combo, name, x, material);
  };
  GameObject* left = quad("left", -25, kRed);
  GameObject* right = quad("right", 25, kBlue);
  combo.transform().setLocalPosition({0, 10, 0});  // the parts keep their place on screen
  combo.AddComponent<ui::CommonMeshCombine>();
  Frame();
  EXPECT_FALSE(left->activeSelf());
  EXPECT_FALSE(right->activeSelf());
  const auto* filter = combo.GetComponent<engine::MeshFilter>();
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->mesh->vertices.size(), 8u);
  EXPECT_EQ(filter->mesh->triangles.size(), 12u);
  const auto atlas = combo.GetComponent<engine::MeshRenderer>()->sharedMaterial()->GetTexture("_MainTex");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->GetPixel(10, 10).r, 1.0f);  // the first at (10, 10), 10 pixels in
  Render();
  Save("combined.png");
  // 40 pixels each, centred at x = 75 and 125, y = 60.
  EXPECT_TRUE(PixelIs(60, 60, kRed, 8));
  EXPECT_TRUE(PixelIs(90, 60, kRed, 8));
  EXPECT_TRUE(PixelIs(110, 60, kBlue, 8));
  EXPECT_TRUE(PixelIs(140, 60, kBlue, 8));
  EXPECT_TRUE(PixelIs(100, 60, kWhite));
  EXPECT_TRUE(PixelIs(75, 35, kWhite));
}

TEST_F(EffectPictureTest, FoldedPanelOrdersDecideWhatDrawsOverWhat) {
  // By depth the deep panel's red square covers the shallow panel's blue one.
  auto& deep = Panel("deep", 0);
  deep.depth = 10005;
  Square(deep, 80, Color::Red);
  auto& shallow = Panel("shallow", 0);
  shallow.depth = 200;
  Square(shallow, 20, Color::Blue);
  auto& kept = Panel("kept", 42);
  kept.depth = 42;
  Render();
  EXPECT_TRUE(PixelIs(100, 50, kRed));
  // Folded into sorting orders, 10005 gives 105 and 200 stays 200: blue comes on top.
  root->AddComponent<ui::SortOrderPanel>();
  Frame();
  EXPECT_EQ(deep.sortingOrder, 105);
  EXPECT_EQ(shallow.sortingOrder, 200);
  EXPECT_EQ(kept.sortingOrder, 42);
  // A particle of the deep panel, ordered one over it, draws between the two.
  GameObject& fx = Child(deep.gameObject(), "fx");
  auto& particles = fx.AddComponent<engine::ParticleRenderer>();
  particles.particles.push_back({{0, 0, 0}, 40, Color::Green});
  fx.AddComponent<ui::SortOrderParticle>();
  Frame();
  EXPECT_EQ(particles.sortingOrder, 106);
  Render();
  Save("panel_orders.png");
  EXPECT_TRUE(PixelIs(100, 50, kBlue));
  EXPECT_TRUE(PixelIs(115, 50, kGreen));
  EXPECT_TRUE(PixelIs(135, 50, kRed));
}

TEST_F(EffectPictureTest, SwappedSkeletonMaterialIsWhatTheMeshDraws) {
  // Two red quads of 40 units sharing one material; only the left one has a skeleton.
  auto skin = std::make_shared<engine::Material>("skin");
  skin->SetTexture("_MainTex", Solid(kRed, 4));
  GameObject& body = Quad(*root, "body", -40, skin);
  Quad(*root, "plain", 40, skin);
  auto& skeleton = body.AddComponent<engine::SkeletonRenderer>();
  ui::ObjectModifyer::SetSkeletonMaterial(body, std::string(engine::shaders::kUVClip));
  ASSERT_EQ(skeleton.customMaterialOverride.size(), 1u);
  // The swapped material is the cached one: clipping it at u = 0.5 hides the body's right half.
  const auto swapped = ui::ObjectModifyer::GetMaterial(
      engine(), std::string(engine::shaders::kUVClip),
      std::to_string(skin->GetTexture("_MainTex")->instanceId()));
  ASSERT_EQ(swapped, skeleton.customMaterialOverride.begin()->second);
  swapped->SetFloat("_clip_right_U", 0.5f);
  Render();
  Save("skeleton_swap.png");
  EXPECT_TRUE(PixelIs(50, 50, kRed));    // the body's left half
  EXPECT_TRUE(PixelIs(70, 50, kWhite));  // its right half, clipped
  EXPECT_TRUE(PixelIs(130, 50, kRed));   // the plain quad keeps the shared material
  EXPECT_TRUE(PixelIs(150, 50, kRed));
  EXPECT_EQ(skin->shader, std::string()) << "the shared material is left as it was";
}

TEST_F(EffectPictureTest, Common3DUIShowsItsCamerasPictureInItsTextureWidget) {
  // A red sprite of 1 unit, 5 units in front of a camera of orthographic size 1 that sees only
  // layer 11: it fills the middle half of the camera's square picture.
  auto holder = GameObject::Create(engine(), "holder");
  auto eye = GameObject::Create(engine(), "eye", holder.get());
  auto& camera = eye->AddComponent<engine::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 1;
  camera.cullingMask = 1u << 11;
  camera.clearFlags = engine::Camera::ClearFlags::SolidColor;
  camera.backgroundColor = Color::Black;
  auto model = GameObject::Create(engine(), "model", holder.get());
  auto body = GameObject::Create(engine(), "body", model.get());
  body->setLayer(11);
  body->transform().setLocalPosition({0, 0, 5});
  body->AddComponent<engine::SpriteRenderer>().sprite =
      engine::Sprite::Create(Solid(kRed, 10), {0, 0, 10, 10}, {0.5f, 0.5f}, 10);
  // The widget: 40 x 40 at UI (50, 0), screen pixels 130..170 by 30..70.
  auto& texture = Child(Panel("panel", 0).gameObject(), "shown", {50, 0, 0})
                      .AddComponent<uikit::UITexture>();
  texture.width = 40;
  texture.height = 40;
  auto& view = holder->AddComponent<ui::Common3DUI>();
  view.modelCamera = &camera;
  view.uimodel = &model->transform();
  view.uITexture = &texture;
  Frame();
  Render();
  Save("common3dui.png");
  ASSERT_TRUE(view.renderTexture);
  EXPECT_TRUE(PixelIs(150, 50, kRed, 10));
  EXPECT_TRUE(PixelIs(158, 50, kRed, 10));
  EXPECT_TRUE(PixelIs(165, 50, kBlack, 10));
  EXPECT_TRUE(PixelIs(133, 33, kBlack, 10));  // the camera's background inside the widget
  EXPECT_TRUE(PixelIs(125, 50, kWhite));      // outside it, the UI camera's
  EXPECT_TRUE(PixelIs(100, 50, kWhite));
}

TEST_F(EffectPictureTest, FrameAnimationShowsEachFrameOnItsMeshOnly) {
  // Two quads of 40 units sharing a green material; the left one plays red, blue, red, ...
  auto shared = std::make_shared<engine::Material>("frames");
  shared->SetTexture("_MainTex", Solid(kGreen, 4));
  GameObject& anim = Child(*root, "anim");
  Quad(anim, "shown", -40, shared);
  Quad(*root, "other", 40, shared);
  auto& frames = anim.AddComponent<ui::PlayFrameAnim>();
  frames.mMainTexList = {Solid(kRed, 4), Solid(kBlue, 4)};
  frames.mSeconds = 0.5f;
  frames.mIsPlaying = true;
  struct Step {
    double seconds;
    Color32 shown;
  } steps[] = {{0.6, kBlue}, {0.2, kBlue}, {0.4, kRed}, {0.5, kBlue}};
  for (const Step& step : steps) {
    Frame(step.seconds);
    Render();
    EXPECT_TRUE(PixelIs(60, 50, step.shown));
    EXPECT_TRUE(PixelIs(140, 50, kGreen)) << "the shared material is left alone";
  }
  Save("frame_anim.png");
}

TEST_F(EffectPictureTest, LayerSetOrdersAnEffectsParticlesOverAnElement) {
  // A red sprite nearer the camera covers the particles of an effect at the same order...
  GameObject& element = Child(*root, "element", {0, 0, -1});
  element.AddComponent<engine::SpriteRenderer>().sprite = SolidSprite(kRed, 40, 1);
  GameObject& effect = Child(*root, "effect");
  GameObject& sparks = Child(effect, "sparks");
  auto& particles = sparks.AddComponent<engine::ParticleRenderer>();
  particles.particles.push_back({{0, 0, 0}, 20, Color::Green});
  Render();
  EXPECT_TRUE(PixelIs(100, 50, kRed));
  // ...until the element is ordered as an element and the effect, below its object, as an effect.
  element.AddComponent<ui::CommonRenererLayerSet>().orderInLayer = ui::ElementOrderInLayer::Element;
  effect.AddComponent<ui::CommonRenererLayerSet>().orderInLayer = ui::ElementOrderInLayer::Effect;
  Frame();
  EXPECT_EQ(particles.sortingOrder, 3);
  Render();
  Save("layer_set.png");
  EXPECT_TRUE(PixelIs(100, 50, kGreen));
  EXPECT_TRUE(PixelIs(115, 50, kRed));
}

}  // namespace
