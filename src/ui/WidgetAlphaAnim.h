#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "uikit/UIWidget.h"

namespace ui {

// Holds its widget's alpha at `alpha` in the late phase of every frame, so animating the field
// fades the widget.
class WidgetAlphaAnim : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "WidgetAlphaAnim";

  float alpha = 1;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  engine::Ref<uikit::UIWidget> mWidget;
};

}  // namespace ui
