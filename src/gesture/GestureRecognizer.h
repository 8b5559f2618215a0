#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "gesture/FingerTracker.h"
#include "gesture/Gesture.h"

namespace engine {
class GameObject;
}

namespace gesture {

// Base of the detectors and recognisers: each follows the first finger on its own, and reports
// to the GestureReceiver components of its own object under `eventMessageName`. The screen ray
// tester names the object under a screen point; without one, reports carry no selection.
class GestureRecognizer : public engine::Component {
 public:
  using ScreenRayTester = std::function<engine::GameObject*(engine::Vector2 screenPoint)>;

  std::string eventMessageName;
  ScreenRayTester raycaster;

 protected:
  explicit GestureRecognizer(std::string messageName) : eventMessageName(std::move(messageName)) {}

  void Update() override { Run(); }
  // Reads the frame's input and lets the recogniser look at the finger.
  void Run();
  virtual void Process(const FingerTracker& finger, double now) = 0;

  // Fills in the recogniser, the selection at the gesture's position, and reports it.
  void Send(Gesture& gesture);

 private:
  FingerTracker finger_;
};

}  // namespace gesture
