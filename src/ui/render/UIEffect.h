#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace ui {

// Two flags scripts read to decide whether a screen shows a mask or a blur behind it.
class UIEffect : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UIEffect";

  bool UseBgMask = false;
  bool UseBgBlur = false;
};

}  // namespace ui
