#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace uikit {

// The root of a UI tree. It scales itself so that its UI camera (orthographic, size 1) shows
// `activeHeight` UI units from the bottom to the top of the screen, whatever the screen's pixels.
class UIRoot : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UIRoot";

  // The UI's design height; setting it scales the root at once.
  int activeHeight() const { return activeHeight_; }
  void setActiveHeight(int height);

  // UI units per screen pixel.
  float pixelSizeAdjustment() const;

  // The first root on the object or above it.
  static UIRoot* FindRoot(engine::GameObject& object);
  // The active height of the object's root; the screen height when it is under no root.
  static float ActiveHeightFor(engine::GameObject& object);

 protected:
  void Awake() override { ApplyScale(); }

 private:
  void ApplyScale();

  int activeHeight_ = 720;
};

}  // namespace uikit
