/*
 * Finds or adds the listener on an object and points it at a receiver; calling it again redirects
 * the same listener instead of adding a second one.
 */
#include "mapeditor/MapGestureListener.h"

#include "engine/scene/GameObject.h"
#include "mapeditor/MapGestureReceiver.h"

namespace mapeditor {

MapGestureListener& MapGestureListener::Get(engine::GameObject& go, MapGestureReceiver* handler) {
  auto* listener = go.GetComponent<MapGestureListener>();
  if (listener == nullptr) listener = &go.AddComponent<MapGestureListener>();
  listener->m_handler = handler;
  // Pointer and lifetime token are set together, because handler() trusts the pointer only while
  // the token is unexpired.
  listener->alive_ = handler != nullptr ? handler->lifetime() : std::weak_ptr<const void>();
  return *listener;
}

}  // namespace mapeditor
