#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace ui {

// On a phone with a notch (VelGlobal::iPhoneX), moves its widget's anchors by the notch height
// (VelGlobal::BangsHigh) away from the notch's side, once, when it is created. For `Right` and
// `Bottom` it moves the left and top anchors, so the widget keeps its size and shifts.
class CommonBangsAdjust : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonBangsAdjust";

  enum class AdjustLocation { Left, Right, Top, Bottom };

  AdjustLocation location = AdjustLocation::Right;

 protected:
  void Awake() override;
};

}  // namespace ui
