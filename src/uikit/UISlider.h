#pragma once

#include <string_view>

#include "engine/math/Vector3.h"
#include "uikit/UIEventReceiver.h"
#include "uikit/UIProgressBar.h"

namespace uikit {

// A progress bar the user sets by pressing or dragging on it: the value is where the touch
// lies across the foreground widget (or the slider's own widget), along the fill direction.
class UISlider : public UIProgressBar, public UIEventReceiver {
 public:
  static constexpr std::string_view kTypeName = "UISlider";

  // The value at a world point on the slider.
  float WorldToValue(const engine::Vector3& worldPoint);

  void OnPress(bool pressed) override;
  void OnDrag(engine::Vector2 delta) override;

 private:
  void SetFromCurrentTouch();
};

}  // namespace uikit
