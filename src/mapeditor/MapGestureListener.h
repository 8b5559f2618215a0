#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/Component.h"

namespace mapeditor {

class MapGestureReceiver;

// Names the receiver of the taps and drags that hit its object's collider.
class MapGestureListener : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MapGestureListener";

  // The listener on `go` (added when missing), pointing at `handler` (null: at none).
  static MapGestureListener& Get(engine::GameObject& go, MapGestureReceiver* handler);

  // The receiver, or null when there is none or it is gone.
  MapGestureReceiver* handler() const { return alive_.expired() ? nullptr : m_handler; }

 private:
  MapGestureReceiver* m_handler = nullptr;
  std::weak_ptr<const void> alive_;
};

}  // namespace mapeditor
