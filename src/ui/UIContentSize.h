#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "uikit/UIWidget.h"

namespace ui {

class UIAutoLayout;

// Sizes its own widget to its children's visible widgets, when it starts and every frame: along
// `drection` their sizes plus the layout's whole padding between every two children, across it
// the largest of them.
class UIContentSize : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UIContentSize";

  enum class Drection { Horizontal, Vertical };

  engine::Ref<uikit::UIWidget> selfWidget;  // the object's own widget when not set
  engine::Ref<UIAutoLayout> autoLayout;     // the object's own layout when not set
  Drection drection = Drection::Horizontal;

  void Fit();

 protected:
  void Start() override { Fit(); }
  void Update() override { Fit(); }
};

}  // namespace ui
