#pragma once

#include <string_view>

#include "ui/ContainerSnap.h"

namespace ui {

// Scales its object so its widget covers the container's rectangle, centred on it.
class UIScaledSnap : public ContainerSnap {
 public:
  static constexpr std::string_view kTypeName = "UIScaledSnap";

 protected:
  void Snap(engine::GameObject& box) override;
};

}  // namespace ui
