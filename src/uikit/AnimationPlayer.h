#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/task/Task.h"
#include "uikit/EventDelegate.h"

namespace uikit {

// Plays one clip of its object's animation for `duration` seconds of game time and then runs
// its finish entries (panels open and close with such players).
class AnimationPlayer : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "AnimationPlayer";

  std::string clipName;
  float duration = 0;
  EventDelegateList onFinished;

  // Starts the clip from its beginning (`forward` false: from its end back); a running play is
  // replaced.
  void Play(bool forward = true);
  bool isPlaying() const { return !play_.IsDone(); }
  bool playingForward() const { return forward_; }

 private:
  engine::Task Run();

  engine::TaskHandle play_;
  bool forward_ = true;
};

}  // namespace uikit
