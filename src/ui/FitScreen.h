#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace ui {

// Anchors every edge of its widget to its parent's edges, so the widget covers the parent from
// then on (the anchors follow later changes by themselves).
class FitScreen : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "FitScreen";

 protected:
  void Start() override;
};

}  // namespace ui
