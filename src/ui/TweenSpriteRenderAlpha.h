#pragma once

#include <string_view>

#include "engine/core/Ref.h"

#include "uikit/UITweener.h"

namespace engine {
class SpriteRenderer;
}

namespace ui {

// Fades the sprite renderer of its object, or else the first one below it, from `from` to `to`
// (red, green and blue kept). The renderer is looked up once and kept.
class TweenSpriteRenderAlpha : public uikit::UITweener {
 public:
  static constexpr std::string_view kTypeName = "TweenSpriteRenderAlpha";

  float from = 1;
  float to = 0;

  engine::SpriteRenderer* cachedRender();
  // 0 without a renderer; setting it then does nothing.
  float value();
  void setValue(float a);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

  static TweenSpriteRenderAlpha& Begin(engine::GameObject& object, float duration, float alpha);

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  bool looked_ = false;
  engine::Ref<engine::SpriteRenderer> render_;
};

}  // namespace ui
