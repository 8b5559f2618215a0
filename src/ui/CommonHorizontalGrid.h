#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "uikit/UILabel.h"

namespace ui {

// Lines the widgets of its active children up in a row centred on its origin, `padding` apart
// (or, aligned `Left`, starting half the last one's width left of the origin). Runs on
// Reposition, or once in the next frame after `running` is set.
class CommonHorizontalGrid : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonHorizontalGrid";

  float padding = 0;
  uikit::UILabel::Alignment alignment = uikit::UILabel::Alignment::Center;
  bool running = false;

  void Reposition();

 protected:
  void Update() override;
};

}  // namespace ui
