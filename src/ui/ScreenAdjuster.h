#pragma once

#include <optional>

#include "engine/scene/Component.h"

namespace uikit {
class UIRoot;
}

namespace ui {

// Base of the components that fit a widget, grid or panel to the screen's aspect: they adjust
// once when they start and again, while active and enabled, whenever the screen changes size.
class ScreenAdjuster : public engine::Component {
 public:
  // The UI root's height times the screen's aspect, rounded down (in single precision); none
  // without a UI root above the object.
  static std::optional<int> ActiveWidth(engine::GameObject& object);
  // The same, 1920 without a UI root.
  static int ActiveWidthOr1920(engine::GameObject& object);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  virtual void Adjust() = 0;

 private:
  bool mStarted = false;
};

}  // namespace ui
