#pragma once

#include <string_view>

#include "engine/math/Color.h"
#include "uikit/UITweener.h"

namespace uikit {

// Tints its object's widget, or else its sprite renderer, or else its mesh renderer's own
// material, from `from` to `to`.
class TweenColor : public UITweener {
 public:
  static constexpr std::string_view kTypeName = "TweenColor";

  engine::Color from = engine::Color::White;
  engine::Color to = engine::Color::White;

  // Opaque black without a widget, sprite renderer or mesh material; setting it then does nothing.
  engine::Color value() const;
  void setValue(engine::Color c);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

  static TweenColor& Begin(engine::GameObject& object, float duration, engine::Color color);

 protected:
  void OnUpdate(float factor, bool /*isFinished*/) override {
    setValue(engine::Color::Lerp(from, to, factor));
  }
};

}  // namespace uikit
