#pragma once

#include <string_view>

#include "gesture/Gesture.h"

namespace gesture {

// Implemented by components that take the reports of the recognisers on their object; the
// message is the recogniser's `eventMessageName`.
class GestureReceiver {
 public:
  virtual ~GestureReceiver() = default;
  virtual void OnGestureEvent(std::string_view message, const Gesture& gesture) = 0;
};

}  // namespace gesture
