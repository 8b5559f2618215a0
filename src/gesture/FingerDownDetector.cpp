/*
 * Sends one finished gesture in the frame the finger goes down; its elapsed time stays 0.
 */
#include "gesture/FingerDownDetector.h"

namespace gesture {

void FingerDownDetector::Process(const FingerTracker& finger, double /*now*/) {
  if (finger.phase() != FingerTracker::Phase::Down) return;
  Gesture g;
  g.state = GestureState::Ended;
  g.position = finger.position();
  g.startPosition = finger.startPosition();
  Send(g);
}

}  // namespace gesture
