#pragma once

#include <string_view>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "uikit/UIEventReceiver.h"

namespace data {

// Tints the sprite of a tool panel's button while the pointer is over it and while it is held,
// so a click shows before the tool's run (which blocks the frame) starts.
class ToolButton : public engine::Component, public uikit::UIEventReceiver {
 public:
  static constexpr std::string_view kTypeName = "ToolButton";

  engine::Color normal{0.20f, 0.45f, 0.80f, 1};
  engine::Color hover{0.28f, 0.55f, 0.92f, 1};
  engine::Color pressed{0.13f, 0.32f, 0.60f, 1};

  void OnHover(bool over) override;
  void OnPress(bool down) override;

 private:
  void Tint();

  bool over_ = false;
  bool down_ = false;
};

}  // namespace data
