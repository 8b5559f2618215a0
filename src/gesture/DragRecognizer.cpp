/*
 * Turns the followed finger's phases into drag reports. A flag set by the first frame beyond the
 * tolerance decides whether later frames continue the drag.
 */
#include "gesture/DragRecognizer.h"

namespace gesture {

void DragRecognizer::Process(const FingerTracker& finger, double now) {
  if (finger.phase() == FingerTracker::Phase::Down) {
    active_ = false;
    return;
  }
  Gesture g;
  g.position = finger.position();
  g.startPosition = finger.startPosition();
  g.elapsedTime = static_cast<float>(now - finger.downTime());
  if (finger.phase() == FingerTracker::Phase::Up) {
    // A finger lifted before the drag started sends nothing, even if this last frame carried it
    // past the tolerance.
    if (!active_) return;
    active_ = false;
    g.state = GestureState::Ended;
    g.deltaMove = finger.delta();
    Send(g);
    return;
  }
  if (active_) {
    g.state = GestureState::InProgress;
    g.deltaMove = finger.delta();
    Send(g);
    return;
  }
  const engine::Vector2 moved = finger.position() - finger.startPosition();
  if (moved.SqrMagnitude() < moveTolerance * moveTolerance) return;
  active_ = true;
  g.state = GestureState::Started;
  g.deltaMove = moved;
  Send(g);
}

}  // namespace gesture
