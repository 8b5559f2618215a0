#pragma once

#include <lua.hpp>

#include "luabind/Bind.h"
#include "luabind/ScriptError.h"

namespace engine {
class Engine;
}

namespace script {

// What bound functions need of the host: the engine they act on. Every function of the script
// surface carries the context as its first upvalue (see luabind::ClassBuilder).
class ScriptContext {
 public:
  explicit ScriptContext(engine::Engine& engine) : engine_(&engine) {}

  engine::Engine& engine() const { return *engine_; }
  void SetEngine(engine::Engine& engine) { engine_ = &engine; }

  // The context of the running bound function; throws ScriptError when it has none.
  static ScriptContext& From(lua_State* L) {
    auto* context = static_cast<ScriptContext*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (context == nullptr) throw luabind::ScriptError("this function has no script context");
    return *context;
  }
  // The upvalue to give to functions of the script surface.
  void* upvalue() { return this; }

 private:
  engine::Engine* engine_;
};

}  // namespace script

// A `ScriptContext&` parameter of a bound function takes no argument.
template <>
struct luabind::Arg<script::ScriptContext&> {
  static constexpr int kSlots = 0;
  using Holder = script::ScriptContext*;
  static Holder Read(lua_State* L, int) { return &script::ScriptContext::From(L); }
  static script::ScriptContext& Get(Holder context) { return *context; }
};
