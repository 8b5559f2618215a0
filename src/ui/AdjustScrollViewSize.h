#pragma once

#include <string_view>

#include "ui/ScreenAdjuster.h"

namespace ui {

// Makes its panel's clip region as wide as the UI view, keeping its centre and height, and logs
// the sizes it used.
class AdjustScrollViewSize : public ScreenAdjuster {
 public:
  static constexpr std::string_view kTypeName = "AdjustScrollViewSize";

 protected:
  void Adjust() override;
};

}  // namespace ui
