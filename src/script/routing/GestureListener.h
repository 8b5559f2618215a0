#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace script {

class GUIMsgHandler;

// Marks a touchable collider's object and names the handler its gesture events go to.
class GestureListener : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "GestureListener";

  engine::Ref<GUIMsgHandler> m_handler;

  // The object's listener (added when missing), pointed at the handler.
  static GestureListener& Get(engine::GameObject& object, GUIMsgHandler* handler);
  // The handler; logs an error naming the object when there is none.
  GUIMsgHandler* handler() const;
};

}  // namespace script
