#pragma once

#include "engine/events/PointerEventData.h"

namespace engine {

enum class PointerEvent { Down, Up, Click, BeginDrag, Drag, EndDrag };

// Implemented by components that take pointer events. The event system looks, from the object
// under the pointer up through its parents, for the first object with an enabled component that
// handles the event, and delivers it to every such component of that object.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesPointer(PointerEvent event) const = 0;
  virtual void OnPointer(PointerEvent event, PointerEventData& data) = 0;
};

}  // namespace engine
