#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace ui {

// A marker: layouts and bounds code may look for it; it does nothing itself.
class UINoBounds : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UINoBounds";
};

}  // namespace ui
