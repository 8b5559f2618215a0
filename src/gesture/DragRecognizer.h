#pragma once

#include <string_view>

#include "gesture/GestureRecognizer.h"

namespace gesture {

// Recognises a drag ("OnDrag"): Started once the finger is `moveTolerance` pixels or more from
// where it went down (its delta is the whole movement so far), then InProgress every following
// frame the finger is held (delta: that frame's movement, possibly zero), then Ended when it
// goes up (delta: that frame's movement).
class DragRecognizer : public GestureRecognizer {
 public:
  static constexpr std::string_view kTypeName = "DragRecognizer";
  DragRecognizer() : GestureRecognizer("OnDrag") {}

  float moveTolerance = 40;

  bool active() const { return active_; }

 protected:
  void Process(const FingerTracker& finger, double now) override;

 private:
  bool active_ = false;
};

}  // namespace gesture
