/*
 * Judges each press as a tap or a failure and counts taps until enough have followed each other.
 */
#include "gesture/TapRecognizer.h"

namespace gesture {

void TapRecognizer::Process(const FingerTracker& finger, double now) {
  const float tolerance2 = moveTolerance * moveTolerance;
  switch (finger.phase()) {
    case FingerTracker::Phase::Down:
      // With the default 0.4 seconds, a tap ending at 1.0 and a press at 1.3 belong together; a
      // press at 1.5 starts a new count.
      if (taps_ > 0 && (now - lastTap_ > maxDelayBetweenTaps ||
                        (finger.position() - first_).SqrMagnitude() > tolerance2))
        taps_ = 0;
      if (taps_ == 0) first_ = finger.position();
      failed_ = false;
      break;
    case FingerTracker::Phase::Held:
    case FingerTracker::Phase::Up:
      // Failure sticks until the next Down, so a finger that strays and comes back is still no
      // tap.
      if ((finger.position() - finger.startPosition()).SqrMagnitude() > tolerance2 ||
          (maxDuration > 0 && now - finger.downTime() > maxDuration))
        failed_ = true;
      if (finger.phase() == FingerTracker::Phase::Held) break;
      if (failed_) {
        taps_ = 0;
        break;
      }
      lastTap_ = now;
      if (++taps_ < requiredTaps) break;
      {
        Gesture g;
        g.state = GestureState::Ended;
        g.position = finger.position();
        g.startPosition = first_;
        g.taps = taps_;
        g.elapsedTime = static_cast<float>(now - finger.downTime());
        // Reset after g.taps took the count, so the next press starts a new series.
        taps_ = 0;
        Send(g);
      }
      break;
    case FingerTracker::Phase::None:
      break;
  }
}

}  // namespace gesture
