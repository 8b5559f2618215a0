#pragma once

#include <string_view>

#include "gesture/GestureRecognizer.h"

namespace gesture {

// Recognises ("OnLongPress") a finger that rests `duration` seconds without moving more than
// `moveTolerance` pixels from where it went down; reported once per press, at the finger's
// position then.
class LongPressRecognizer : public GestureRecognizer {
 public:
  static constexpr std::string_view kTypeName = "LongPressRecognizer";
  LongPressRecognizer() : GestureRecognizer("OnLongPress") {}

  float duration = 1.0f;
  float moveTolerance = 30;

 protected:
  void Process(const FingerTracker& finger, double now) override;

 private:
  bool done_ = false;
};

}  // namespace gesture
