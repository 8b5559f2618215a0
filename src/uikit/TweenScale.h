/*
 * Blends local scale linearly between two end points, which can be set directly or captured from
 * the object's present scale.
 */
#pragma once

#include <string_view>

#include "engine/math/Vector3.h"
#include "uikit/UITweener.h"

namespace uikit {

// Scales its object (local scale) from `from` to `to`.
class TweenScale : public UITweener {
 public:
  static constexpr std::string_view kTypeName = "TweenScale";

  engine::Vector3 from{1, 1, 1};
  engine::Vector3 to{1, 1, 1};

  engine::Vector3 value() const { return transform().localScale(); }
  void setValue(engine::Vector3 v) { transform().setLocalScale(v); }
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

  static TweenScale& Begin(engine::GameObject& object, float duration, engine::Vector3 scale);

 protected:
  // Each axis is blended separately: from 1 to 3, a factor of 0.25 gives 1 * 0.75 + 3 * 0.25 =
  // 1.5.
  void OnUpdate(float factor, bool /*isFinished*/) override {
    setValue(from * (1.0f - factor) + to * factor);
  }
};

}  // namespace uikit
