#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "uikit/UIWidget.h"

namespace ui {

// Keeps its object at `index` / `maxIndex` of the way from `offset` to the right edge of the
// screen (in its parent's space), every frame while it has a `host`: marks along a bar that
// spans the screen.
class PimMark : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "PimMark";

  engine::Ref<uikit::UIWidget> host;
  engine::Ref<engine::Camera> uiCamera;  // the camera drawing the object's layer when not set
  int index = 0;
  int maxIndex = 1;
  int offset = 0;

  void Place();

 protected:
  void Update() override { Place(); }
};

}  // namespace ui
