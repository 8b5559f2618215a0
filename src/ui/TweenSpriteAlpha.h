#pragma once

#include <string_view>

#include "uikit/UITweener.h"

namespace ui {

// Moves its own stored alpha from `from` to `to` and copies it into its object's sprite renderer
// (red, green and blue kept). The value is the stored alpha, never read back.
class TweenSpriteAlpha : public uikit::UITweener {
 public:
  static constexpr std::string_view kTypeName = "TweenSpriteAlpha";

  float from = 1;
  float to = 1;
  float curAlpha = 1;

  float value() const { return curAlpha; }
  void setValue(float a);
  void SetStartToCurrentValue() override;
  void SetEndToCurrentValue() override;

  static TweenSpriteAlpha& Begin(engine::GameObject& object, float duration, float alpha);

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  void Apply();
};

}  // namespace ui
