#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "engine/math/Color32.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace testsupport {

// An engine whose frames are drawn into the software surface and read back.
class PictureFixture : public EngineFixture {
 protected:
  explicit PictureFixture(int width = 200, int height = 100) {
    engine().screen().SetResolution(width, height);
  }

  // Draws the world as it is now and reads the pixels back.
  void Render() {
    if (!renderer_)
      renderer_ = engine::SdlRenderer::CreateHeadless(engine().screen().width(),
                                                      engine().screen().height());
    ASSERT_NE(renderer_, nullptr);
    scene_.Render(engine(), *renderer_);
    ASSERT_TRUE(renderer_->ReadPixels(image_));
  }

  // The pixel at screen coordinates (origin bottom-left, as the engine's screen points are).
  engine::Color32 Pixel(int x, int y) const {
    const int row = image_.height - 1 - y;
    const std::uint8_t* p =
        &image_.rgba[(static_cast<std::size_t>(row) * image_.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  // Whether the pixel's colour is within `tolerance` of the expected one on every colour channel.
  ::testing::AssertionResult PixelIs(int x, int y, engine::Color32 want, int tolerance = 0) const {
    const engine::Color32 got = Pixel(x, y);
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << ","
           << int(got.b) << ", want " << int(want.r) << "," << int(want.g) << "," << int(want.b);
  }

  // A sprite of one colour, `side` pixels square, pivot in the middle.
  // An orthographic camera of size 1 on a child "Camera" of `parent`, seeing only `layer` and
  // clearing to white: under a UI root whose active height is the screen's, one UI unit is one
  // pixel.
  engine::Camera& AddFlatCamera(engine::GameObject& parent, int layer) {
    auto cam = engine::GameObject::Create(engine(), "Camera", &parent);
    cam->setLayer(layer);
    auto& camera = cam->AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 1;
    camera.nearClipPlane = -10;
    camera.farClipPlane = 10;
    camera.cullingMask = 1u << layer;
    camera.clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera.backgroundColor = engine::Color::White;
    return camera;
  }

  static std::shared_ptr<engine::Sprite> SolidSprite(engine::Color32 c, int side = 10,
                                                     float pixelsPerUnit = 10) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < side * side; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    return engine::Sprite::Create(engine::Texture2D::Create(side, side, std::move(rgba)),
                                  {0, 0, static_cast<float>(side), static_cast<float>(side)},
                                  {0.5f, 0.5f}, pixelsPerUnit);
  }

  static constexpr engine::Color32 kRed{255, 0, 0, 255};
  static constexpr engine::Color32 kGreen{0, 255, 0, 255};
  static constexpr engine::Color32 kBlue{0, 0, 255, 255};
  static constexpr engine::Color32 kWhite{255, 255, 255, 255};
  static constexpr engine::Color32 kBlack{0, 0, 0, 255};

  engine::Image image_;
  std::unique_ptr<engine::SdlRenderer> renderer_;
  engine::SceneRenderer scene_;
};

}  // namespace testsupport
