#pragma once

#include <string_view>

#include "ui/ContainerSnap.h"

namespace ui {

// Sizes and places its object's widget to cover the container's rectangle.
class UIResizedSnap : public ContainerSnap {
 public:
  static constexpr std::string_view kTypeName = "UIResizedSnap";

 protected:
  void Snap(engine::GameObject& box) override;
};

}  // namespace ui
