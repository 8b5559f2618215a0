#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "uikit/UIWidget.h"

namespace ui {

// Lays the visible widgets of its direct children out in a row or a column inside its own
// widget, every frame, at one of nine alignments. Each child's step is the previous child's size
// times its index, so the layout is exact for children of equal size. Without an enabled
// UIContentSize on the object, `padding` shrinks (and is stored so) until the children fit.
class UIAutoLayout : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UIAutoLayout";

  enum class Alignment { LEFT, LEFTTOP, TOP, RIGHTTOP, RIGHT, RIGHTBOTTOM, BOTTOM, LEFTBOTTOM, CENTER };
  enum class Direction { Horizontal, Vertical };

  engine::Ref<uikit::UIWidget> selfWidget;  // the object's own widget when not set
  Alignment aligment = Alignment::CENTER;
  Direction direction = Direction::Horizontal;
  float padding = 0;

  void Layout();

 protected:
  void Update() override { Layout(); }
};

}  // namespace ui
