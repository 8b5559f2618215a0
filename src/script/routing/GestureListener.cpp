/*
 * Ties a touchable object to the handler that receives its gesture messages, through a reference
 * that Get writes and handler() reads.
 */
#include "script/routing/GestureListener.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "script/routing/GUIMsgHandler.h"

namespace script {

GestureListener& GestureListener::Get(engine::GameObject& object, GUIMsgHandler* handler) {
  auto* listener = object.GetComponent<GestureListener>();
  if (listener == nullptr) listener = &object.AddComponent<GestureListener>();
  // Also reached for an existing listener, so wiring an object again redirects it and adds no
  // second listener.
  listener->m_handler = engine::Ref<GUIMsgHandler>(handler);
  return *listener;
}

GUIMsgHandler* GestureListener::handler() const {
  GUIMsgHandler* h = m_handler.get();
  if (h == nullptr)
    engine::Log::Error("gameObject name : " + gameObject().name() +
                       " , not have GUIMsgHandler Attribute m_handler is null ~~ ");
  return h;
}

}  // namespace script
