#pragma once

#include <string_view>

#include "uikit/TweenRotation.h"

namespace ui {

// A rotation tween that interpolates its Euler angles as vectors (spherically unless either is
// near zero or both point the same way), so it may turn past 360 degrees.
class TweenRotation360 : public uikit::TweenRotation {
 public:
  static constexpr std::string_view kTypeName = "TweenRotation360";

  // From the current Euler angles to `euler` (degrees, taken as they are: 720 turns twice).
  static TweenRotation360& Begin(engine::GameObject& object, float duration,
                                 const engine::Vector3& euler);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace ui
