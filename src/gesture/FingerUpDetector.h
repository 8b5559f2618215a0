#pragma once

#include <string_view>

#include "gesture/GestureRecognizer.h"

namespace gesture {

// Reports ("OnFingerUp") the frame the first finger goes up, with the time it was down. It
// reports in the late phase of the frame, after every recogniser, so that a finger's last report
// is always its finger up.
class FingerUpDetector : public GestureRecognizer {
 public:
  static constexpr std::string_view kTypeName = "FingerUpDetector";
  FingerUpDetector() : GestureRecognizer("OnFingerUp") {}

 protected:
  void Update() override {}
  void LateUpdate() override { Run(); }
  void Process(const FingerTracker& finger, double now) override;
};

}  // namespace gesture
