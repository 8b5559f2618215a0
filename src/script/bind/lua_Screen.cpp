/*
 * Lets Lua read the screen's width, height and dpi as static properties. Each read asks the
 * engine's screen object again, so the value is current, and no setters are registered, which
 * makes them read-only.
 */
#include "engine/app/Screen.h"
#include "engine/core/Engine.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

int Width(ScriptContext& c) { return c.engine().screen().width(); }
int Height(ScriptContext& c) { return c.engine().screen().height(); }
float Dpi(ScriptContext& c) { return c.engine().screen().dpi(); }

}  // namespace

void BindScreen(lua_State* L, ScriptContext& context) {
  luabind::Class<engine::Screen>(L, "Screen", {}, context.upvalue())
      .StaticProperty("width", luabind::Fn<&Width>)
      .StaticProperty("height", luabind::Fn<&Height>)
      .StaticProperty("dpi", luabind::Fn<&Dpi>);
}

}  // namespace script
