#pragma once

#include <functional>
#include <string_view>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace uikit {

// Moves a panel's object towards a local position like a spring, shifting the panel's clip
// offset the other way so that the content moves and the view stays; disables itself on arrival.
class SpringPanel : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "SpringPanel";

  engine::Vector3 target;
  float strength = 10;
  std::function<void()> onFinished;

  // The object's spring (added when missing), aimed at the position and enabled.
  static SpringPanel& Begin(engine::GameObject& object, engine::Vector3 position, float strength);

 protected:
  void Update() override;
};

}  // namespace uikit
