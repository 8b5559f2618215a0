#pragma once

#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "uikit/UITweener.h"

namespace uikit {

// Turns its object (local rotation) between two sets of Euler angles in degrees, interpolating
// the angles themselves (so a turn may exceed 360 degrees), or the rotations along the shorter
// arc with `quaternionLerp`.
class TweenRotation : public UITweener {
 public:
  static constexpr std::string_view kTypeName = "TweenRotation";

  engine::Vector3 from;
  engine::Vector3 to;
  bool quaternionLerp = false;

  engine::Quaternion value() const { return transform().localRotation(); }
  void setValue(const engine::Quaternion& q) { transform().setLocalRotation(q); }
  void SetStartToCurrentValue() override { from = value().EulerAngles(); }
  void SetEndToCurrentValue() override { to = value().EulerAngles(); }

  static TweenRotation& Begin(engine::GameObject& object, float duration,
                              const engine::Quaternion& rotation);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace uikit
