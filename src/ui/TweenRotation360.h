#pragma once

#include <string_view>

#include "uikit/TweenRotation.h"

namespace ui {

// A rotation tween that interpolates its Euler angles as vectors (spherically unless either is
// near zero or both point the same way), so it may turn past 360 degrees.
class TweenRotation360 : public uikit::TweenRotation {
 public:
  static constexpr std::string_view kTypeName = "TweenRotation360";

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace ui
