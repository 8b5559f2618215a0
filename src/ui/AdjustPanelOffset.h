#pragma once

#include <string_view>

#include "ui/ScreenAdjuster.h"

namespace ui {

// Makes its panel's clip region span the UI view's width less `offset` on either side.
class AdjustPanelOffset : public ScreenAdjuster {
 public:
  static constexpr std::string_view kTypeName = "AdjustPanelOffset";

  float offset = 0;

 protected:
  void Adjust() override;
};

}  // namespace ui
