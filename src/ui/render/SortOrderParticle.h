#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "uikit/UIPanel.h"

namespace ui {

// When it starts, puts its object's particles just over its panel (the one above it unless
// set): the panel's sorting order + 1, or the same order with `isUsedParentOrder`.
class SortOrderParticle : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "SortOrderParticle";

  engine::Ref<uikit::UIPanel> uipanel;
  bool isUsedParentOrder = false;

 protected:
  void Start() override;
};

}  // namespace ui
