/*
 * Toggles an object's active state at real-time intervals, measured with the clock of
 * PlayFrameAnim.
 */
#include "ui/render/PlayHideAnim.h"

#include "ui/render/PlayFrameAnim.h"

namespace ui {

void PlayHideAnim::Update() {
  engine::GameObject* target = mHideObj.get();
  if (!mIsPlaying || target == nullptr) return;
  const std::int64_t now = PlayFrameAnim::Ticks(engine());
  if (static_cast<double>(now - mCurTick) < static_cast<double>(mSeconds) * 1e7) return;
  mCurTick = now;
  // With mMaxFrame = 3 and no loop, steps 1 and 2 toggle and step 3 stops without toggling.
  if (++mCurFrameIdx >= mMaxFrame) {
    if (!mIsLoop) {
      mIsPlaying = false;
      return;
    }
    mCurFrameIdx = 0;
  }
  target->SetActive(!target->activeSelf());
}

}  // namespace ui
