#pragma once

#include <string>
#include <string_view>

#include "uikit/UIWidget.h"

namespace uikit {

// A widget showing a named sprite of the UI's atlas; `fillAmount` (0..1) is how much of it a
// filled sprite shows.
class UISprite : public UIWidget {
 public:
  static constexpr std::string_view kTypeName = "UISprite";

  std::string spriteName;
  float fillAmount = 1;
};

}  // namespace uikit
