#pragma once

#include <string_view>

#include "ui/TweenedKeyframeEffect.h"
#include "uikit/TweenPosition.h"

namespace ui {

// Moves its object (local position) through keyframes with a position tween per segment.
class CommonSpriteMovePath : public TweenedKeyframeEffect<uikit::TweenPosition> {
 public:
  static constexpr std::string_view kTypeName = "CommonSpriteMovePath";

  // The key's position is (x, -y, 0): y is given downwards.
  void AddPathNode(float x, float y, int frame, float secFrame, int frameCount, int startFrame) {
    AddValue({x, -y, 0});
    AddKey(frame, secFrame, frameCount, startFrame);
  }
  void OnCommonSpriteMovePathFinished() { OnSegmentFinished(); }

 protected:
  const char* FinishName() const override { return "OnCommonSpriteMovePathFinished"; }
};

}  // namespace ui
