#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace uikit {

// Marks the root of a UI tree; the main scene makes one from "Prefabs/UI_Root(2D)" if it has none.
class UIRoot : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UIRoot";
  int activeHeight = 720;  // the UI's design height in pixels
};

}  // namespace uikit
