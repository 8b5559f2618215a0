/*
 * Sends one finished gesture in the frame the finger goes up; its movement is the whole offset
 * from the start, not the last frame's.
 */
#include "gesture/FingerUpDetector.h"

namespace gesture {

void FingerUpDetector::Process(const FingerTracker& finger, double now) {
  if (finger.phase() != FingerTracker::Phase::Up) return;
  Gesture g;
  g.state = GestureState::Ended;
  g.position = finger.position();
  g.startPosition = finger.startPosition();
  g.deltaMove = finger.position() - finger.startPosition();
  g.elapsedTime = static_cast<float>(now - finger.downTime());
  Send(g);
}

}  // namespace gesture
