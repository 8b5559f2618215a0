#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace startup {

// The app's first scene: starts analytics and moves on to the update scene "UpdateGame".
class Default : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "Default";

  void StartGame();

 protected:
  void Start() override;
};

}  // namespace startup
