#include "script/gameutil/lua_GameUtilHost.h"

#include <malloc.h>

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/Animation.h"
#include "host/EntryPoint.h"
#include "luabind/Args.h"
#include "luabind/Bind.h"
#include "script/ScriptContext.h"

namespace script::gameutil {
namespace {

// A full collection of the script heap, whose finalizers also release the host objects no script
// holds any more; freed memory goes back to the system.
int Collect(lua_State* L) {
  lua_gc(L, LUA_GCCOLLECT, 0);
  malloc_trim(0);
  return 0;
}

// Bytes in use by the script heap.
double TotalMemory(lua_State* L) {
  return lua_gc(L, LUA_GCCOUNT, 0) * 1024.0 + lua_gc(L, LUA_GCCOUNTB, 0);
}

int Detach(lua_State* L) {
  if (lua_type(L, 1) == LUA_TUSERDATA) {
    luabind::LuaState::From(L)->objects().Remove(lua_touserdata(L, 1));
  }
  return 0;
}

bool InEditor() { return false; }

void TimeScale(ScriptContext& context, double scale) {
  context.engine().time().SetTimeScale(scale);
}

// The state closes once the script call running this has returned to the host.
void Release(ScriptContext& context) { host::EntryPoint::Instance(context.engine()).ReleaseGame(); }

void Begin(std::string_view) {}
void End() {}

int AnimationNames(lua_State* L) {
  const luabind::ObjectRegistry::Entry* entry = luabind::ReadObject(L, 1);
  const auto* animation =
      entry != nullptr ? dynamic_cast<const engine::Animation*>(entry->object) : nullptr;
  if (animation == nullptr || animation->destroyed()) {
    // No table: the call hands back its last argument.
    if (lua_gettop(L) == 0) lua_pushnil(L);
    return 1;
  }
  const auto& names = animation->stateNames();
  lua_createtable(L, static_cast<int>(names.size()), 0);
  for (std::size_t i = 0; i < names.size(); ++i) {
    lua_pushlstring(L, names[i].data(), names[i].size());
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  return 1;
}

}  // namespace

const lua_CFunction GC = &luabind::Guarded<&Collect>;
const lua_CFunction GetMonoTotalMemory = luabind::Fn<&TotalMemory>;
const lua_CFunction DetachObjectFromLuaUserdata = &luabind::Guarded<&Detach>;
const lua_CFunction IsRunningInEditor = luabind::Fn<&InEditor>;
const lua_CFunction SetTimeScale = luabind::Fn<&TimeScale>;
const lua_CFunction ReleaseGame = luabind::Fn<&Release>;
const lua_CFunction BeginSamp = luabind::Fn<&Begin>;
const lua_CFunction EndSamp = luabind::Fn<&End>;
const lua_CFunction GetAnimationNameList = &luabind::Guarded<&AnimationNames>;

}  // namespace script::gameutil
