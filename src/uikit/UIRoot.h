#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace uikit {

// The root of a UI tree. It scales itself so that its UI camera (orthographic, size 1) shows
// `activeHeight` UI units from the bottom to the top of the screen, whatever the screen's pixels.
class UIRoot : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UIRoot";
  int activeHeight = 720;  // the UI's design height

  // UI units per screen pixel.
  float pixelSizeAdjustment() const;

  // The first root on the object or above it.
  static UIRoot* FindRoot(engine::GameObject& object);
  // The active height of the object's root; the screen height when it is under no root.
  static float ActiveHeightFor(engine::GameObject& object);

 protected:
  void Start() override { ApplyScale(); }
  void Update() override { ApplyScale(); }

 private:
  void ApplyScale();

  int scaledHeight_ = 0;  // the active height `scale_` was computed for
  float scale_ = 1;
};

}  // namespace uikit
