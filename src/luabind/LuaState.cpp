#include "luabind/LuaState.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "luabind/ScriptLoader.h"
#include "luabind/ScriptOutput.h"
#include "luabind/Traceback.h"

namespace luabind {
namespace {

constexpr std::string_view kPreloadChunk = "require \"Types.Vector\"\nrequire \"Types.Rect\"\n";

// Logs the error value on top of the stack, leaving it there.
void LogError(lua_State* L) {
  if (const char* text = lua_tostring(L, -1)) {
    engine::Log::Error(text);
    return;
  }
  engine::Log::Error(std::string("(error object is a ") + luaL_typename(L, -1) + " value)");
}

// Reached only through an API misuse outside any protected call; Lua exits after it returns.
int Panic(lua_State* L) {
  try {
    const char* text = lua_tostring(L, -1);
    engine::Log::Error(std::string("unprotected script error: ") + (text ? text : "?"));
  } catch (...) {
  }
  return 0;
}

}  // namespace

LuaState::LuaState(std::unique_ptr<ScriptSource> source, std::function<bool()> debugEnabled)
    : source_(std::move(source)),
      debugEnabled_(std::move(debugEnabled)),
      handle_(std::make_shared<LuaState* const>(this)),
      state_(lua_newstate(&Allocate, this), &lua_close) {
  if (!state_) throw std::runtime_error("cannot create a script state: out of memory");
  lua_State* L = state_.get();
  lua_atpanic(L, &Panic);
  if (lua_cpcall(L, &Setup, this) != 0) {
    const char* text = lua_tostring(L, -1);
    throw std::runtime_error(std::string("cannot set up the script state: ") +
                             (text ? text : "unknown error"));
  }
}

// Host objects released while the state closes must no longer reach it.
LuaState::~LuaState() {
  handle_.reset();
}

// The standard allocator; its user value is this wrapper, so bound functions find it from `L`.
void* LuaState::Allocate(void*, void* block, std::size_t, std::size_t newSize) {
  if (newSize == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, newSize);
}

// Runs in protected mode, so a failure while opening libraries comes back as a status.
int LuaState::Setup(lua_State* L) {
  auto* self = static_cast<LuaState*>(lua_touserdata(L, 1));
  lua_pop(L, 1);
  luaL_openlibs(L);
  lua_pushcfunction(L, &Traceback);
  self->handlerRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
  InstallPCall(L);
  InstallScriptOutput(L, &self->debugEnabled_);
  InstallScriptLoader(L, self->source_.get());
  return 0;
}

int LuaState::Protected(int nargs, int nresults) {
  lua_State* L = state_.get();
  assert(lua_gettop(L) > nargs);
  const int function = lua_gettop(L) - nargs;
  lua_rawgeti(L, LUA_REGISTRYINDEX, handlerRef_);
  lua_insert(L, function);
  ++callDepth_;
  const int status = lua_pcall(L, nargs, nresults, function);
  --callDepth_;
  if (status != 0) LogError(L);
  lua_remove(L, function);
  return status;
}

void LuaState::PushName(GlobalName name) {
  lua_State* L = state_.get();
  for (const InternedName& n : names_) {
    if (n.address == name.c_str()) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, n.ref);
      return;
    }
  }
  lua_pushstring(L, name.c_str());
  constexpr std::size_t kMaxInterned = 32;
  if (names_.size() < kMaxInterned) {
    lua_pushvalue(L, -1);
    names_.push_back({name.c_str(), luaL_ref(L, LUA_REGISTRYINDEX)});
  }
}

bool LuaState::Callable(GlobalName name) {
  lua_State* L = state_.get();
  if (lua_isfunction(L, -1)) return true;
  if (luaL_getmetafield(L, -1, "__call") != 0) {
    lua_pop(L, 1);
    return true;
  }
  const std::string type = luaL_typename(L, -1);
  lua_pop(L, 1);
  const std::string_view text = name.c_str();
  if (std::find(missingReported_.begin(), missingReported_.end(), text) != missingReported_.end())
    return false;
  // Noted before logging: the log reaches OnEngineLog, which may be the missing one.
  missingReported_.emplace_back(text);
  engine::Log::Error("attempt to call a " + type + " value (global '" + std::string(text) +
                     "'); further calls of it are skipped");
  return false;
}

void LuaState::CallWithHandler(int handler, int nargs) {
  lua_State* L = state_.get();
  ++callDepth_;
  const int status = lua_pcall(L, nargs, 0, handler);
  --callDepth_;
  if (status != 0) LogError(L);
  lua_settop(L, handler - 1);
}

void LuaState::Call(int nargs) {
  if (Protected(nargs, 0) != 0) lua_pop(state_.get(), 1);
}

bool LuaState::PCall(int nargs, int nresults) {
  return Protected(nargs, nresults) == 0;
}

bool LuaState::RunPreloadChunk() {
  lua_State* L = state_.get();
  if (luaL_loadbuffer(L, kPreloadChunk.data(), kPreloadChunk.size(), "=preload chunk") != 0) {
    LogError(L);
    lua_pop(L, 1);
    return false;
  }
  if (PCall(0, 0)) return true;
  lua_pop(L, 1);
  return false;
}

}  // namespace luabind
