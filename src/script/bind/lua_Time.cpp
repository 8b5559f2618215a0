/*
 * Lets Lua read the engine clock through static properties, with no instance needed. Each accessor
 * goes through TimeOf to the engine's Time object, so values are fetched fresh on every read. Only
 * timeScale has a setter; the other properties are read-only.
 */
#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

engine::Time& TimeOf(ScriptContext& context) { return context.engine().time(); }
double DeltaTime(ScriptContext& c) { return TimeOf(c).deltaTime(); }
double UnscaledDeltaTime(ScriptContext& c) { return TimeOf(c).unscaledDeltaTime(); }
double GameTime(ScriptContext& c) { return TimeOf(c).time(); }
double Realtime(ScriptContext& c) { return TimeOf(c).realtimeSinceStartup(); }
double TimeScale(ScriptContext& c) { return TimeOf(c).timeScale(); }
// A bad scale is logged and ignored.
void SetTimeScale(ScriptContext& c, double scale) { TimeOf(c).SetTimeScale(scale); }
// The count is converted to a double, the number type the other getters also return, which holds
// whole numbers exactly up to 2^53.
double FrameCount(ScriptContext& c) { return static_cast<double>(TimeOf(c).frameCount()); }

}  // namespace

void BindTime(lua_State* L, ScriptContext& context) {
  luabind::Class<engine::Time>(L, "Time", {}, context.upvalue())
      .StaticProperty("deltaTime", luabind::Fn<&DeltaTime>)
      .StaticProperty("unscaledDeltaTime", luabind::Fn<&UnscaledDeltaTime>)
      .StaticProperty("time", luabind::Fn<&GameTime>)
      .StaticProperty("realtimeSinceStartup", luabind::Fn<&Realtime>)
      .StaticProperty("timeScale", luabind::Fn<&TimeScale>, luabind::Fn<&SetTimeScale>)
      .StaticProperty("frameCount", luabind::Fn<&FrameCount>);
}

}  // namespace script
