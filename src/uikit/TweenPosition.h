#pragma once

#include <string_view>

#include "engine/math/Vector3.h"
#include "uikit/UITweener.h"

namespace uikit {

// Moves its object from `from` to `to` (local position, or world position with `worldSpace`).
class TweenPosition : public UITweener {
 public:
  static constexpr std::string_view kTypeName = "TweenPosition";

  engine::Vector3 from;
  engine::Vector3 to;
  bool worldSpace = false;

  engine::Vector3 value() const;
  void setValue(const engine::Vector3& v) {
    if (worldSpace)
      transform().setPosition(v);
    else
      transform().setLocalPosition(v);
  }
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

  // From the current position to `position` over the duration.
  static TweenPosition& Begin(engine::GameObject& object, float duration, engine::Vector3 position,
                              bool worldSpace = false);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace uikit
