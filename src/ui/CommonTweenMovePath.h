#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/task/Task.h"
#include "uikit/TweenPosition.h"

namespace ui {

// Replays the position tweens of its object over and over: every period (the last tween's
// duration plus the longest delay plus `stayTime` seconds of game time) it plays each of them
// forward from its beginning.
class CommonTweenMovePath : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonTweenMovePath";

  float stayTime = 5;

  void Step();
  const std::vector<engine::Ref<uikit::TweenPosition>>& tweens() const { return plist; }

 protected:
  void Start() override;

 private:
  engine::Task Repeat(double period);

  std::vector<engine::Ref<uikit::TweenPosition>> plist;
};

}  // namespace ui
