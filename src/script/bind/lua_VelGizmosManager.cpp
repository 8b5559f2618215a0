/*
 * Exposes a debugging helper to Lua as VelGizmosManager, which draws lines through lists of points
 * and runs a stopwatch. Scripts first fetch the manager with GetInstance and then call its methods
 * on that object.
 */
#include <string_view>
#include <vector>

#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "services/VelGizmosManager.h"

namespace script {
namespace {

using services::VelGizmosManager;

VelGizmosManager* GetInstance(ScriptContext& c) {
  // The manager is looked up through the context's engine, and since the lookup yields a
  // reference, the pointer is never null.
  return &VelGizmosManager::GetInstance(c.engine());
}
void CleanLines(VelGizmosManager& m) { m.CleanLines(); }
void DrawLine(VelGizmosManager& m, const std::vector<engine::Vector3>& points) {
  m.DrawLine(points);
}
void StopwatchStart(VelGizmosManager& m) { m.StopwatchStart(); }
void StopwatchStop(VelGizmosManager& m, std::string_view key) { m.StopwatchStop(key); }

}  // namespace

void BindVelGizmosManager(lua_State* L, ScriptContext& context) {
  luabind::Class<VelGizmosManager>(L, "VelGizmosManager", "Component", context.upvalue())
      .Static("GetInstance", luabind::Fn<&GetInstance>)
      .Method("CleanLines", luabind::Fn<&CleanLines>)
      .Method("DrawLine", luabind::Fn<&DrawLine>)
      .Method("StopwatchStart", luabind::Fn<&StopwatchStart>)
      .Method("StopwatchStop", luabind::Fn<&StopwatchStop>);
}

}  // namespace script
