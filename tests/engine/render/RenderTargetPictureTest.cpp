#include <gtest/gtest.h>

#include <memory>

#include "PictureFixture.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::Camera;
using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Vector3;

// A 200x100 screen; orthographic cameras of size 5 at z = -10 show 10 pixels a world unit.
class RenderTargetPictureTest : public testsupport::PictureFixture {
 protected:
  Camera& MakeCamera(Vector3 position, std::uint32_t mask, Color background) {
    auto go = GameObject::Create(engine(), "camera");
    go->transform().setLocalPosition(position);
    Camera& camera = go->AddComponent<Camera>();
    camera.orthographic = true;
    camera.nearClipPlane = 0.1f;
    camera.cullingMask = mask;
    camera.clearFlags = Camera::ClearFlags::SolidColor;
    camera.backgroundColor = background;
    return camera;
  }
  engine::SpriteRenderer& MakeSprite(std::shared_ptr<engine::Sprite> sprite, Vector3 at,
                                     int layer) {
    auto go = GameObject::Create(engine(), "sprite");
    go->setLayer(layer);
    go->transform().setLocalPosition(at);
    auto& r = go->AddComponent<engine::SpriteRenderer>();
    r.sprite = std::move(sprite);
    return r;
  }
  // A unit quad on layer 0 at the origin, texture coordinates 0..1 left to right, bottom to top.
  engine::MeshRenderer& MakeQuad(float side) {
    auto go = GameObject::Create(engine(), "quad");
    auto mesh = std::make_shared<engine::Mesh>("quad");
    const float h = side / 2;
    mesh->vertices = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    go->AddComponent<engine::MeshFilter>().mesh = mesh;
    return go->AddComponent<engine::MeshRenderer>();
  }
};

TEST_F(RenderTargetPictureTest, CameraTargetIsDrawnFirstAndKeepsItsClearAlpha) {
  // Layer 3 holds a red square seen only by a camera that draws into a 40x20 texture with a
  // transparent background; a sprite of that texture on layer 0 shows it to the screen camera.
  Camera& modelCamera = MakeCamera({100, 0, -10}, 1u << 3, {1, 1, 1, 0});
  modelCamera.orthographicSize = 1;  // 10 pixels a unit on the 20-pixel target
  modelCamera.targetTexture = engine::RenderTexture::GetTemporary(40, 20, 24);
  MakeSprite(SolidSprite(kRed, 10, 10), {100, 0, 0}, 3);  // 1 x 1 unit: the target's middle
  MakeCamera({0, 0, -10}, 1u << 0, Color::Blue);
  auto shown = engine::Sprite::Create(modelCamera.targetTexture, {0, 0, 40, 20}, {0.5f, 0.5f}, 4);
  MakeSprite(shown, {0, 0, 0}, 0);  // 10 x 5 units: pixels 50..150 by 25..75
  Render();
  EXPECT_TRUE(PixelIs(100, 50, kRed));
  EXPECT_TRUE(PixelIs(60, 30, kBlue));  // the target's clear colour is transparent
  EXPECT_TRUE(PixelIs(10, 10, kBlue));
  EXPECT_EQ(modelCamera.targetTexture->GetPixel(20, 10).a, 1.0f);
  EXPECT_EQ(modelCamera.targetTexture->GetPixel(2, 2).a, 0.0f);
  // Next frame the target follows what its camera sees.
  modelCamera.backgroundColor = {0, 1, 0, 1};
  Render();
  EXPECT_TRUE(PixelIs(60, 30, kGreen));
  EXPECT_TRUE(PixelIs(100, 50, kRed));
}

// Inverts the colours it is given.
class Invert : public engine::Component, public engine::ImageEffect {
 public:
  static constexpr std::string_view kTypeName = "Invert";
  void OnRenderImage(engine::Image& image) override {
    for (std::size_t i = 0; i < image.rgba.size(); i += 4)
      for (int c = 0; c < 3; ++c) image.rgba[i + c] = 255 - image.rgba[i + c];
  }
};

TEST_F(RenderTargetPictureTest, ImageEffectsChangeOnlyTheirCamerasRectangle) {
  Camera& camera = MakeCamera({0, 0, -10}, ~0u, Color::Black);
  camera.rect = {0.5f, 0, 0.5f, 1};  // the right half
  MakeCamera({0, 0, -10}, 0, Color::White).depth = -1;  // the left half stays white
  camera.gameObject().AddComponent<Invert>();
  Render();
  EXPECT_TRUE(PixelIs(150, 50, kWhite));  // black inverted
  EXPECT_TRUE(PixelIs(50, 50, kWhite));
  camera.gameObject().GetComponent<Invert>()->setEnabled(false);
  Render();
  EXPECT_TRUE(PixelIs(150, 50, kBlack));
}

TEST_F(RenderTargetPictureTest, UVClipShaderShowsOnlyTheMeshBetweenItsBounds) {
  MakeCamera({0, 0, -10}, ~0u, Color::Black);
  engine::MeshRenderer& quad = MakeQuad(8);  // pixels 60..140 by 10..90
  auto material = std::make_shared<engine::Material>("clip");
  material->color = Color::Red;
  quad.setSharedMaterial(material);
  Render();
  EXPECT_TRUE(PixelIs(62, 50, kRed));
  EXPECT_TRUE(PixelIs(138, 50, kRed));
  material->shader = std::string(engine::shaders::kUVClip);
  Render();  // no bounds: nothing clipped
  EXPECT_TRUE(PixelIs(62, 50, kRed));
  material->SetFloat("_clip_left_U", 0.25f);
  material->SetFloat("_clip_right_U", 0.75f);
  material->SetFloat("_clip_up_V", 0.5f);
  Render();
  EXPECT_TRUE(PixelIs(78, 50, kBlack));   // left of u = 0.25 (x = 80)
  EXPECT_TRUE(PixelIs(82, 30, kRed));
  EXPECT_TRUE(PixelIs(118, 30, kRed));
  EXPECT_TRUE(PixelIs(122, 30, kBlack));  // right of u = 0.75 (x = 120)
  EXPECT_TRUE(PixelIs(100, 70, kBlack));  // above v = 0.5 (y = 50)
}

TEST_F(RenderTargetPictureTest, ParticlesSortByTheirOrderAmongOtherRenderers) {
  MakeCamera({0, 0, -10}, ~0u, Color::Black);
  auto go = GameObject::Create(engine(), "particles");
  go->transform().setLocalPosition({0, 0, 1});  // farther than the sprite
  auto& particles = go->AddComponent<engine::ParticleRenderer>();
  particles.particles.push_back({{0, 0, 0}, 2, Color::Green});
  MakeSprite(SolidSprite(kRed, 10, 10), {0, 0, 0}, 0).sortingOrder = 1;
  Render();
  EXPECT_TRUE(PixelIs(100, 50, kRed));
  EXPECT_TRUE(PixelIs(91, 50, kGreen));  // the particle is 2 units wide
  particles.sortingOrder = 2;
  Render();
  EXPECT_TRUE(PixelIs(100, 50, kGreen));
}

}  // namespace
