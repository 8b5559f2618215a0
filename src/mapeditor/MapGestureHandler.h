#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "gesture/GestureReceiver.h"

namespace mapeditor {

// Routes the gesture package's taps and drags to the editor: when it starts it puts a tap and a
// drag recogniser on its object (each only when missing), both picking objects through the
// shared screen ray tester. A tap on an object whose MapGestureListener names a receiver calls
// its onClick; while a drag is in progress, every report of it calls onDraging with the object
// under the pointer, so a drag paints the cells it passes over. Disabling the handler switches
// the gesture input off.
class MapGestureHandler : public engine::Component, public gesture::GestureReceiver {
 public:
  static constexpr std::string_view kTypeName = "MapGestureHandler";
  static constexpr std::string_view kDragMessage = "OnGestureDrag";

  // Switches the gesture input of every handler in the loaded scenes on or off (the handlers
  // and the recognisers on their objects).
  static void SetInputEnabled(engine::Engine& engine, bool enabled);

  void OnGestureEvent(std::string_view message, const gesture::Gesture& gesture) override;
  void OnTap(const gesture::Gesture& gesture);
  void OnGestureDrag(const gesture::Gesture& gesture);

 protected:
  void Start() override;
};

}  // namespace mapeditor
