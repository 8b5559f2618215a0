#pragma once

#include <string_view>

#include "ui/ScreenAdjuster.h"

namespace ui {

// Sizes its widget to the whole UI view: the active width by the UI root's height.
class AdjustSpriteSize : public ScreenAdjuster {
 public:
  static constexpr std::string_view kTypeName = "AdjustSpriteSize";

 protected:
  void Adjust() override;
};

}  // namespace ui
