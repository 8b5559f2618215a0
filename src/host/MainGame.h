#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/task/Task.h"

namespace host {

// Placed in the main scene: makes sure a UI root exists, then starts the script host.
class MainGame : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MainGame";

 protected:
  void Start() override;

 private:
  engine::Task Run();
};

}  // namespace host
