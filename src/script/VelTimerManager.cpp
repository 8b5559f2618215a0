#include "script/VelTimerManager.h"

#include <lua.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/trace/TraceScope.h"
#include "luabind/wLua.h"

namespace script {
namespace {

using luabind::wLua;

// What the script global `FormatFunctionInfo` says of the value of `callback`; empty when that
// global is not a function or fails.
std::string DescribeCallback(luabind::LuaState& lua, int callback) {
  lua_State* L = lua.Raw();
  lua_pushliteral(L, "FormatFunctionInfo");
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    return {};
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, callback);
  std::string description;
  if (lua.PCall(1, 1)) {
    size_t length = 0;
    if (const char* text = lua_isstring(L, -1) ? lua_tolstring(L, -1, &length) : nullptr) {
      description.assign(text, length);
    }
  }
  lua_pop(L, 1);
  return description;
}

}  // namespace

VelTimerManager::VelTimerManager()
    : closeHandler_(StateToken::AddCloseHandler([this](StateToken::Token t) { DropState(t); })) {}

VelTimerManager::~VelTimerManager() {
  StateToken::RemoveCloseHandler(closeHandler_);
}

VelTimerManager& VelTimerManager::Instance(engine::Engine& engine) {
  return engine::ComponentSingleton<VelTimerManager>::Get(engine);
}

int VelTimerManager::AddTimer(lua_State* L, double ttl, bool bOnce, int callback) {
  const StateToken::Token state = StateToken::Of(L);
  const double now = engine().time().realtimeSinceStartup();
  m_List.push_back({++_uniqueid, ttl, now + ttl, callback, state, bOnce, false});
  return _uniqueid;
}

void VelTimerManager::RemoveTimer(int id) {
  for (Timer& timer : m_List) {
    if (timer.id == id) {
      timer.bRemove = true;
      marked_ = true;
      return;
    }
  }
}

void VelTimerManager::Clear() {
  if (wLua::L || checking_) {
    for (Timer& timer : m_List) timer.bRemove = true;
    marked_ = !m_List.empty();
  } else {
    m_List.clear();
  }
}

void VelTimerManager::Check() {
  if (m_List.empty() || checking_) return;
  const StateToken::Token current = StateToken::Current();
  if (marked_) {
    marked_ = false;
    std::erase_if(m_List, [current](const Timer& timer) {
      if (!timer.bRemove) return false;
      // Only the open state's references are released; another state's go with it.
      if (timer.state != nullptr && timer.state == current) {
        luaL_unref(wLua::L->Raw(), LUA_REGISTRYINDEX, timer.callback);
      }
      return true;
    });
    if (m_List.empty()) return;
  }

  const engine::TraceScope trace("timers");
  const double now = engine().time().realtimeSinceStartup();
  checking_ = true;
  Open open{wLua::L.get(), current};
  // By index: timers appended by callbacks are visited in this same pass.
  for (std::size_t i = 0; i < m_List.size(); ++i) {
    if (now >= m_List[i].end_time) Fire(i, now, open);
  }
  checking_ = false;
}

void VelTimerManager::Fire(std::size_t index, double now, Open& open) {
  const Timer timer = m_List[index];  // a copy: callbacks may append and reallocate
  luabind::LuaState* lua = OpenState(open, timer.state);
  if (lua == nullptr) return;
  lua_State* L = lua->Raw();
  lua_rawgeti(L, LUA_REGISTRYINDEX, timer.callback);
  if (!lua->PCall(0, 0)) {
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    std::string message =
        text != nullptr ? std::string(text, length)
                        : std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
    lua_pop(L, 1);
    // The callback may have released the state: describe only through the one it belongs to.
    message += "\ncallback: ";
    if (luabind::LuaState* still = OpenState(open, timer.state)) {
      message += DescribeCallback(*still, timer.callback);
    }
    engine::Log::Error(message);
  }
  Timer& after = m_List[index];
  if (after.bOnce) {
    after.bRemove = true;
    marked_ = true;
  } else {
    after.end_time = now + after.ttl;
  }
}

luabind::LuaState* VelTimerManager::OpenState(Open& open, StateToken::Token token) {
  // While the same state object is open its token stands; a state is never closed while one of
  // its calls runs, so no other state can take its place unnoticed.
  if (wLua::L.get() != open.state) open = {wLua::L.get(), StateToken::Current()};
  return token != nullptr && token == open.token ? open.state : nullptr;
}

void VelTimerManager::DropState(StateToken::Token token) {
  if (checking_) {
    for (Timer& timer : m_List) {
      if (timer.state == token) {
        timer.state = nullptr;
        timer.bRemove = true;
        marked_ = true;
      }
    }
    return;
  }
  std::erase_if(m_List, [token](const Timer& timer) { return timer.state == token; });
}

void VelTimerManager::OnDestroy() {
  const StateToken::Token current = StateToken::Current();
  for (const Timer& timer : m_List) {
    if (timer.state != nullptr && timer.state == current) {
      luaL_unref(wLua::L->Raw(), LUA_REGISTRYINDEX, timer.callback);
    }
  }
  m_List.clear();
}

}  // namespace script
