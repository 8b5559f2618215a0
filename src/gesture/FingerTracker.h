#pragma once

#include "engine/input/Input.h"
#include "engine/math/Vector2.h"

namespace gesture {

// Follows the first finger: the first touch that begins while no finger is followed, until it
// ends; without touches, the mouse's primary button stands for a finger. Later fingers are
// ignored while one is followed.
class FingerTracker {
 public:
  enum class Phase { None, Down, Held, Up };

  // Reads this frame's input.
  void Update(const engine::Input& input, double now);

  Phase phase() const { return phase_; }
  engine::Vector2 position() const { return position_; }
  engine::Vector2 delta() const { return delta_; }
  engine::Vector2 startPosition() const { return start_; }
  double downTime() const { return downTime_; }

 private:
  static constexpr int kMouse = -1;
  static constexpr int kNone = -2;

  int finger_ = kNone;
  Phase phase_ = Phase::None;
  engine::Vector2 position_;
  engine::Vector2 delta_;
  engine::Vector2 start_;
  double downTime_ = 0;
};

}  // namespace gesture
