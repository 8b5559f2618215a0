/*
 * Waits while the finger is held and sends one gesture when the time is reached; a flag ends the
 * wait for this press.
 */
#include "gesture/LongPressRecognizer.h"

namespace gesture {

void LongPressRecognizer::Process(const FingerTracker& finger, double now) {
  if (finger.phase() == FingerTracker::Phase::Down) done_ = false;
  if (finger.phase() != FingerTracker::Phase::Held || done_) return;
  // Exactly at the tolerance still counts as resting: at 30 pixels, 900 > 900 is false.
  if ((finger.position() - finger.startPosition()).SqrMagnitude() > moveTolerance * moveTolerance) {
    done_ = true;  // moved away: no long press for this finger
    return;
  }
  if (now - finger.downTime() < duration) return;
  done_ = true;
  Gesture g;
  g.state = GestureState::Ended;
  g.position = finger.position();
  g.startPosition = finger.startPosition();
  g.elapsedTime = static_cast<float>(now - finger.downTime());
  Send(g);
}

}  // namespace gesture
