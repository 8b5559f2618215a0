#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace uikit {
class AnimationPlayer;
}

namespace ui {

// Opens and closes a panel with its object's animation players: the one whose clip name holds
// "-Forward" opens it, the one with "-Back" closes it; `onAnimationFinished` hears of the end of
// each with the player's object and true (opened) or false (closed).
class UIPlayPanel : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UIPlayPanel";

  engine::Ref<uikit::AnimationPlayer> animForward;
  engine::Ref<uikit::AnimationPlayer> animBack;
  std::function<void(engine::GameObject&, bool)> onAnimationFinished;

  // The object's panel player, added when it has none.
  static UIPlayPanel& Get(engine::GameObject& object);
  // Finds the two players once.
  void Init();
  // Plays the open (true) or close (false) animation.
  void Play(bool forward);

  void OnOpenFinished(uikit::AnimationPlayer& player);
  void OnCloseFinished(uikit::AnimationPlayer& player);

 private:
  bool m_bInited = false;
};

}  // namespace ui
