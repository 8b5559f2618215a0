#pragma once

#include <string_view>

#include "gesture/GestureRecognizer.h"

namespace gesture {

// Recognises `requiredTaps` taps in a row ("OnTap"). A tap is a finger that goes up at most
// `moveTolerance` pixels from where it went down and, with `maxDuration` above 0, within that
// many seconds. Taps of one gesture follow each other within `maxDelayBetweenTaps` seconds and
// within `moveTolerance` of the first one; otherwise counting starts over. The report, at the
// last finger up, carries the tap count and the position of that finger up.
class TapRecognizer : public GestureRecognizer {
 public:
  static constexpr std::string_view kTypeName = "TapRecognizer";
  TapRecognizer() : GestureRecognizer("OnTap") {}

  int requiredTaps = 1;
  float moveTolerance = 20;
  float maxDuration = 0;
  float maxDelayBetweenTaps = 0.4f;

 protected:
  void Process(const FingerTracker& finger, double now) override;

 private:
  int taps_ = 0;
  bool failed_ = false;
  engine::Vector2 first_;
  double lastTap_ = 0;
};

}  // namespace gesture
