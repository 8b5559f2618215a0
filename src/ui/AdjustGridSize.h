#pragma once

#include <string_view>

#include "ui/ScreenAdjuster.h"

namespace ui {

// Makes its grid's cells as wide as the UI view (one page per cell).
class AdjustGridSize : public ScreenAdjuster {
 public:
  static constexpr std::string_view kTypeName = "AdjustGridSize";

 protected:
  void Adjust() override;
};

}  // namespace ui
