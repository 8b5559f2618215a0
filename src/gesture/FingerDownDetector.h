#pragma once

#include <string_view>

#include "gesture/GestureRecognizer.h"

namespace gesture {

// Reports ("OnFingerDown") the frame the first finger goes down.
class FingerDownDetector : public GestureRecognizer {
 public:
  static constexpr std::string_view kTypeName = "FingerDownDetector";
  FingerDownDetector() : GestureRecognizer("OnFingerDown") {}

 protected:
  void Process(const FingerTracker& finger, double now) override;
};

}  // namespace gesture
