#pragma once

#include <string_view>

#include "uikit/UITweener.h"

namespace uikit {

// Fades its object's widget or panel, or else its sprite renderer, from `from` to `to`.
class TweenAlpha : public UITweener {
 public:
  static constexpr std::string_view kTypeName = "TweenAlpha";

  float from = 1;
  float to = 1;

  // 0 without a rectangle or sprite renderer; setting it then does nothing.
  float value() const;
  void setValue(float a);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

  static TweenAlpha& Begin(engine::GameObject& object, float duration, float alpha);

 protected:
  void OnUpdate(float factor, bool /*isFinished*/) override {
    setValue(from + (to - from) * factor);
  }
};

}  // namespace uikit
