#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ui {

// A blink: every `mSeconds` of real time, counts a frame up to `mMaxFrame` (wrapping when it
// loops, stopping when it does not) and toggles the active state of `mHideObj`.
class PlayHideAnim : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "PlayHideAnim";

  engine::Ref<engine::GameObject> mHideObj;
  bool mIsPlaying = false;
  bool mIsLoop = true;
  float mSeconds = 0.5f;
  std::int64_t mCurTick = 0;  // real time of the last step, in 100-nanosecond ticks
  int mCurFrameIdx = 0;
  int mMaxFrame = 1;

 protected:
  void Update() override;
};

}  // namespace ui
