#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace ui {

// Stacks the widgets of its active children in a column centred on its origin, `padding` apart,
// from the top down. Runs on Reposition, or once in the next frame after `running` is set.
class CommonVerticalGrid : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonVerticalGrid";

  float padding = 0;
  bool running = false;

  void Reposition();

 protected:
  void Update() override;
};

}  // namespace ui
