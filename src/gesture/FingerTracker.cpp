/*
 * Reduces each frame's touches or mouse to one finger with a phase, position and movement. Update
 * must run once a frame, since Down and Up each describe a single frame.
 */
#include "gesture/FingerTracker.h"

namespace gesture {

void FingerTracker::Update(const engine::Input& input, double now) {
  // Up is cleared before the search below, so a touch that begins in this same frame can be picked
  // up at once.
  if (phase_ == Phase::Up) {
    phase_ = Phase::None;
    finger_ = kNone;
  }
  const auto follow = [&](engine::Vector2 at, bool began) {
    if (began) {
      phase_ = Phase::Down;
      start_ = at;
      downTime_ = now;
      delta_ = {};
    } else {
      phase_ = Phase::Held;
      // Taken before position_ is overwritten below; from (10, 10) to (13, 14) it gives (3, 4).
      delta_ = at - position_;
    }
    position_ = at;
  };
  if (finger_ == kNone) {
    for (const engine::Touch& t : input.touches()) {
      if (t.phase == engine::TouchPhase::Began) {
        finger_ = t.fingerId;
        follow(t.position, true);
        return;
      }
    }
    if (input.touchCount() == 0 && input.GetMouseButtonDown(0)) {
      finger_ = kMouse;
      follow(input.mousePosition(), true);
    }
    return;
  }
  if (finger_ == kMouse) {
    follow(input.mousePosition(), false);
    if (input.GetMouseButtonUp(0) || !input.GetMouseButton(0)) phase_ = Phase::Up;
    return;
  }
  for (const engine::Touch& t : input.touches()) {
    if (t.fingerId != finger_) continue;
    follow(t.position, false);
    if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled)
      phase_ = Phase::Up;
    return;
  }
  phase_ = Phase::Up;  // the touch vanished without an end
  delta_ = {};
}

}  // namespace gesture
