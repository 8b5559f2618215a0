#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace services {

// Plain data kept with a scene object; scripts read and write every field.
class CommonUserData : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonUserData";

  std::string strValue;
  int intValue = 0;
  float floatValue = 0;
  float offsetX = 0;
  float offsetY = 0;
};

}  // namespace services
