#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "uikit/UIProgressBar.h"
#include "uikit/UIWidget.h"

namespace ui {

// Keeps the width of its `host` widget equal to the distance from its object to the right edge
// of the screen, every frame, and has the progress bar above it show its value again when that
// width changes.
class PimRightAlign : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "PimRightAlign";

  engine::Ref<uikit::UIWidget> host;
  engine::Ref<engine::Camera> uiCamera;  // the camera drawing the object's layer when not set
  engine::Ref<uikit::UIProgressBar> processBar;
  int oldWidth = 0;

  void Align();

 protected:
  void Start() override;
  void Update() override { Align(); }
};

}  // namespace ui
