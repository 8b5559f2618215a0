#pragma once

#include <optional>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace ui {

// Development aid: walks its object with the arrow keys or WASD (`speed` per frame, in its own
// axes) and, while the primary mouse button is held, turns it about its up axis by the mouse's
// horizontal movement times `sensitivityX`.
class CommonWalk : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonWalk";

  float speed = 0.05f;
  float sensitivityX = 10;

 protected:
  void Update() override;

 private:
  std::optional<engine::Vector2> lastMouse_;
};

}  // namespace ui
