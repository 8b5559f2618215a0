#include "luabind/LuaState.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/app/StopRequest.h"
#include "engine/log/Log.h"
#include "engine/trace/TraceScope.h"
#include "luabind/ScriptLoader.h"
#include "luabind/ScriptOutput.h"
#include "luabind/ScriptRandom.h"
#include "luabind/Traceback.h"

namespace luabind {
namespace {

constexpr std::string_view kPreloadChunk = "require \"Types.Vector\"\nrequire \"Types.Rect\"\n";

// How long a script call that began after the stop request may still run (the release entries).
constexpr std::int64_t kStopGraceMs = 2000;

std::int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Drops `table.field` from the globals.
void RemoveLibraryField(lua_State* L, const char* table, const char* field) {
  lua_getfield(L, LUA_GLOBALSINDEX, table);
  if (lua_istable(L, -1)) {
    lua_pushnil(L);
    lua_setfield(L, -2, field);
  }
  lua_pop(L, 1);
}

// Scripts come from downloaded packs: they may neither start programs nor load native code.
// `package.loaders` keeps the preload and Lua-file searchers, not the two C-library ones.
// Under LuaJIT also no `ffi` (native calls), no `jit.profile` (the profiler is the host's, see
// SafePoint), no `jit.util` (the compiler's internals) and no `jit.attach` (callbacks from the
// compiler run where no hook, and so no stop request, can reach them).
void RemoveUnsafeFunctions(lua_State* L) {
  RemoveLibraryField(L, "os", "execute");
  RemoveLibraryField(L, "io", "popen");
  RemoveLibraryField(L, "package", "loadlib");
#ifdef LUAJIT_VERSION
  lua_getfield(L, LUA_GLOBALSINDEX, "package");
  for (const char* table : {"preload", "loaded"}) {
    lua_getfield(L, -1, table);
    for (const char* module : {"ffi", "jit.profile", "jit.util"}) {
      lua_pushnil(L);
      lua_setfield(L, -2, module);
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  RemoveLibraryField(L, "jit", "attach");
  RemoveLibraryField(L, "jit", "util");
#endif
  lua_getfield(L, LUA_GLOBALSINDEX, "package");
  lua_getfield(L, -1, "loaders");
  for (int i = static_cast<int>(lua_objlen(L, -1)); i > 2; --i) {
    lua_pushnil(L);
    lua_rawseti(L, -2, i);
  }
  lua_pop(L, 2);
}

#ifndef LUAJIT_VERSION
// How deep the string library's matcher may recurse for one pattern: the limit later Lua versions
// set, with their error text. Lua 5.1 recurses once per capture bracket and per quantified item
// without any limit, so a long pattern of such items overflowed the C stack.
constexpr int kMaxPatternDepth = 200;

// An upper bound of the matcher's recursion for `pattern`, read as the matcher reads it.
int PatternDepth(const char* p, std::size_t size) {
  const char* const end = p + size;
  int depth = 0;
  // Skips a set starting at '[', as the matcher does (a ']' right after "[" or "[^" is a member).
  const auto skipSet = [end](const char* at) {
    if (++at < end && *at == '^') ++at;
    do {
      if (at >= end) return end;
      if (*at++ == '%' && at < end) ++at;
    } while (at < end && *at != ']');
    return at < end ? at + 1 : end;
  };
  if (p < end && *p == '^') ++p;
  while (p < end) {
    if (*p == '(' || *p == ')') {
      ++depth;
      ++p;
      continue;
    }
    if (*p == '%' && p + 1 < end && p[1] == 'b') {
      p = std::min(p + 4, end);
      continue;
    }
    if (*p == '%' && p + 1 < end && p[1] == 'f') {
      p += 2;
      if (p < end && *p == '[') p = skipSet(p);
      continue;
    }
    if (*p == '%') {
      p = std::min(p + 2, end);
    } else if (*p == '[') {
      p = skipSet(p);
    } else {
      ++p;
    }
    if (p < end && (*p == '?' || *p == '*' || *p == '+' || *p == '-')) {
      ++depth;
      ++p;
    }
  }
  return depth;
}

// string.find, match, gmatch and gsub, refusing a pattern that would recurse too deeply, then
// calling the library's own function (upvalue 1) with the same arguments. Upvalue 2 is true for
// find, whose fourth argument asks for a plain search that reads no pattern.
int GuardedPatternCall(lua_State* L) {
  std::size_t size = 0;
  const char* pattern = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &size) : nullptr;
  const bool plain = lua_toboolean(L, lua_upvalueindex(2)) != 0 && lua_toboolean(L, 4) != 0;
  if (pattern != nullptr && !plain && PatternDepth(pattern, size) > kMaxPatternDepth) {
    return luaL_error(L, "pattern too complex");
  }
  const int args = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, args, LUA_MULTRET);
  return lua_gettop(L);
}

void GuardPatternFunctions(lua_State* L) {
  lua_getfield(L, LUA_GLOBALSINDEX, "string");
  for (const char* name : {"find", "match", "gmatch", "gsub"}) {
    lua_getfield(L, -1, name);
    lua_pushboolean(L, std::strcmp(name, "find") == 0);
    lua_pushcclosure(L, &GuardedPatternCall, 2);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
}
#endif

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
      state_(NewState(this), &CloseState) {
  if (!state_) throw std::runtime_error("cannot create a script state: out of memory");
  open_ = state_.get();
  lua_State* L = state_.get();
  lua_atpanic(L, &Panic);
  if (lua_cpcall(L, &Setup, this) != 0) {
    const char* text = lua_tostring(L, -1);
    throw std::runtime_error(std::string("cannot set up the script state: ") +
                             (text ? text : "unknown error"));
  }
  safePoint_ = std::make_unique<SafePoint>(L, &Hook);
  safePoint_->AddClient(*this);
  engine::StopRequest::SetListener(&SafePoint::WakeActive);
  OpenStates().push_back(this);
  if (!Hooks().empty()) SetCompiler();
  ApplyHooks();
}

// Host objects released while the state closes must no longer reach it.
LuaState::~LuaState() {
  std::erase(OpenStates(), this);
  handle_.reset();
}

// Hands the blocks' allocator every request that keeps the heap within the limit; its user value
// is this wrapper, so bound functions find it from `L`. Growth past the limit inside a script call
// fails, which Lua raises as its memory error.
// Shaped so that the common case calls on with nothing left to do (a jump): every extra step on
// this path costs allocation-heavy scripts measurably.
void* LuaState::Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize) {
  auto* self = static_cast<LuaState*>(ud);
  if (newSize > oldSize) {
    const std::ptrdiff_t budget = self->budget_ - static_cast<std::ptrdiff_t>(newSize - oldSize);
    self->budget_ = budget;
    if (budget < 0) [[unlikely]]
      return AllocateChecked(self, block, oldSize, newSize);
  }
  return self->blockAlloc_(self->blockAllocData_, block, oldSize, newSize);
}

void* LuaState::AllocateChecked(LuaState* self, void* block, std::size_t oldSize,
                                std::size_t newSize) {
  // At most this much growth between two looks at the count.
  constexpr std::size_t kBudget = std::size_t(1) << 20;
  const std::size_t inUse = self->HeapBytes();
  const std::size_t used = inUse + (newSize - oldSize);
  if (used > self->memoryLimit_) {
    self->budget_ = 0;
    if (self->callDepth_ > 0) {
      self->refusal_ = {true, newSize, inUse};
      return nullptr;
    }
  } else {
    self->budget_ = static_cast<std::ptrdiff_t>(std::min(self->memoryLimit_ - used, kBudget));
  }
  void* result = self->blockAlloc_(self->blockAllocData_, block, oldSize, newSize);
  if (result == nullptr) self->refusal_ = {false, newSize, inUse};
  return result;
}

std::size_t LuaState::HeapBytes() const {
  // Not yet while the state is being made.
  if (open_ == nullptr) return 0;
  return static_cast<std::size_t>(lua_gc(open_, LUA_GCCOUNT, 0)) * 1024 +
         static_cast<std::size_t>(lua_gc(open_, LUA_GCCOUNTB, 0));
}

namespace {

void* SystemAllocate(void*, void* block, std::size_t, std::size_t newSize) {
  if (newSize == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, newSize);
}

}  // namespace

lua_State* LuaState::NewState(LuaState* self) {
#ifdef LUAJIT_VERSION
  // LuaJIT's own allocator, as its interpreter has it: much faster than the C library's for the
  // many small blocks of a script, and it keeps no lock.
  lua_State* L = luaL_newstate();
  if (L == nullptr) return nullptr;
  self->blockAlloc_ = lua_getallocf(L, &self->blockAllocData_);
  lua_setallocf(L, &Allocate, self);
  return L;
#else
  self->blockAlloc_ = &SystemAllocate;
  return lua_newstate(&Allocate, self);
#endif
}

// LuaJIT frees its own allocator's memory whole when it closes with it.
void LuaState::CloseState(lua_State* L) {
  void* ud = nullptr;
  if (lua_getallocf(L, &ud) != &Allocate) {
    lua_close(L);
    return;
  }
  closing_ = static_cast<LuaState*>(ud);
  lua_setallocf(L, closing_->blockAlloc_, closing_->blockAllocData_);
  lua_close(L);
  closing_ = nullptr;
}

// Never destroyed: a state still held by a static (wLua::L) at exit closes after them.
std::vector<ScriptHook*>& LuaState::Hooks() {
  static auto* hooks = new std::vector<ScriptHook*>;
  return *hooks;
}

std::vector<LuaState*>& LuaState::OpenStates() {
  static auto* states = new std::vector<LuaState*>;
  return *states;
}

void LuaState::ApplyHooks() {
  int mask = 0;
  int count = 0;
  for (const ScriptHook* hook : Hooks()) {
    mask |= hook->Mask();
    if ((hook->Mask() & LUA_MASKCOUNT) != 0 && hook->Count() > 0)
      count = count == 0 ? hook->Count() : std::min(count, hook->Count());
  }
  safePoint_->SetToolHook(mask, count);
}

// Code compiled before a tool came would run without its hooks: it goes with the compiler.
void LuaState::SetCompiler() {
#ifdef LUAJIT_VERSION
  if (!Hooks().empty()) luaJIT_setmode(state_.get(), 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_FLUSH);
  luaJIT_setmode(state_.get(), 0,
                 LUAJIT_MODE_ENGINE | (Hooks().empty() ? LUAJIT_MODE_ON : LUAJIT_MODE_OFF));
#endif
}

void LuaState::AddHook(ScriptHook* hook) {
  Hooks().push_back(hook);
  for (LuaState* state : OpenStates()) {
    state->SetCompiler();
    state->ApplyHooks();
  }
}

void LuaState::RemoveHook(ScriptHook* hook) {
  std::erase(Hooks(), hook);
  for (LuaState* state : OpenStates()) {
    state->SetCompiler();
    state->ApplyHooks();
  }
}

void LuaState::RefreshHooks() {
  for (LuaState* state : OpenStates()) state->ApplyHooks();
}

LuaState* LuaState::Owning(lua_State* L) {
  void* self = nullptr;
  return lua_getallocf(L, &self) == &Allocate ? static_cast<LuaState*>(self) : nullptr;
}

void LuaState::NotifyError(lua_State* L, bool caught) {
  const std::vector<ScriptHook*>& hooks = Hooks();
  for (std::size_t i = 0; i < hooks.size(); ++i) hooks[i]->OnError(L, caught);
}

#ifndef LUAJIT_VERSION
// A coroutine made before the tools came, or before a stop, keeps the hook it was made with
// until it is synced.
void LuaState::SyncHook(lua_State* co) const {
  if (lua_gethookmask(co) != safePoint_->Mask() || lua_gethookcount(co) != safePoint_->Count())
    lua_sethook(co, &Hook, safePoint_->Mask(), safePoint_->Count());
}

// coroutine.resume, giving the coroutine the current hook first.
int LuaState::SyncedResume(lua_State* L) {
  if (lua_State* co = lua_tothread(L, 1)) From(L)->SyncHook(co);
  const int args = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, args, LUA_MULTRET);
  return lua_gettop(L);
}
#endif

void LuaState::Hook(lua_State* L, lua_Debug* ar) {
  LuaState* self = From(L);
  const std::vector<ScriptHook*>& hooks = Hooks();
  if (!hooks.empty()) {
#ifndef LUAJIT_VERSION
    self->SyncHook(L);
#endif
    for (std::size_t i = 0; i < hooks.size(); ++i) hooks[i]->OnHook(L, ar);
  }
  if (ar->event == LUA_HOOKCOUNT) self->safePoint_->Reached(L);
}

// Once it has ended a call, the hook runs at every instruction of every thread of the state until
// control is back in the host, so that a script catching the error (pcall, a coroutine) cannot
// go on.
void LuaState::AtSafePoint(lua_State* L) {
  const engine::StopRequest::Reason reason = engine::StopRequest::Pending();
  const std::int64_t start = stoppingCallStart_.load();
  const bool graced = start != 0 && SteadyMs() - start < kStopGraceMs;
  if (reason == engine::StopRequest::Reason::None || graced) return;
  safePoint_->HookEveryInstruction();
  stopping_ = true;
  // Nothing with a destructor may be alive here: the error jumps out of this frame.
  luaL_error(L, "script stopped: %s", engine::StopRequest::Describe(reason));
}

SafePoint::Clock::time_point LuaState::NextDue() {
  if (engine::StopRequest::Pending() == engine::StopRequest::Reason::None) {
    return engine::StopRequest::Deadline().value_or(SafePoint::Clock::time_point::max());
  }
  const std::int64_t start = stoppingCallStart_.load();
  if (start == 0) return SafePoint::Clock::time_point::min();
  return SafePoint::Clock::time_point(std::chrono::milliseconds(start + kStopGraceMs));
}

void LuaState::EnterCall() {
  if (callDepth_++ > 0) return;
  ++callSerial_;
  refusal_ = {};
  const bool stopRequested = engine::StopRequest::Requested();
  stoppingCallStart_.store(stopRequested ? SteadyMs() : 0, std::memory_order_relaxed);
  safePoint_->EnterCall();
  // The grace period of this call has a new end.
  if (stopRequested) safePoint_->Wake();
}

void LuaState::LeaveCall(int status) {
  if (--callDepth_ == 0) {
    safePoint_->LeaveCall();
    if (stopping_) {
      stopping_ = false;
      safePoint_->Rest();
    }
  }
  // What the failed call had allocated is garbage now: reclaim it before anything else runs.
  if (status == LUA_ERRMEM) lua_gc(state_.get(), LUA_GCCOLLECT, 0);
}

// Logs the error value on top of the stack, leaving it there.
void LuaState::LogError(int status) {
  lua_State* L = state_.get();
  if (status == LUA_ERRMEM) {
    if (refusal_.byLimit) {
      engine::Log::Error("script ran out of memory: its limit is " +
                         std::to_string(memoryLimit_ >> 20) + " MiB");
    } else {
      // Not our limit: the system had no more to give (or the VM none of its own room left).
      const std::string asked =
          refusal_.bytes != 0 ? " (" + std::to_string(refusal_.bytes) + " bytes)" : "";
      const std::size_t inUse = refusal_.bytes != 0 ? refusal_.inUse : HeapBytes();
      engine::Log::Error("script ran out of memory: the system refused an allocation" + asked +
                         " with " + std::to_string(inUse >> 20) +
                         " MiB in use, below the limit of " +
                         std::to_string(memoryLimit_ >> 20) + " MiB");
    }
    return;
  }
  if (const char* text = lua_tostring(L, -1)) {
    engine::Log::Error(text);
    return;
  }
  engine::Log::Error(std::string("(error object is a ") + luaL_typename(L, -1) + " value)");
}

// Runs in protected mode, so a failure while opening libraries comes back as a status.
int LuaState::Setup(lua_State* L) {
  auto* self = static_cast<LuaState*>(lua_touserdata(L, 1));
  lua_pop(L, 1);
  luaL_openlibs(L);
  RemoveUnsafeFunctions(L);
#ifdef LUAJIT_VERSION
  InstallLua51Random(L);
#else
  // LuaJIT's matcher limits its own recursion, with the same error.
  GuardPatternFunctions(L);
  lua_getfield(L, LUA_GLOBALSINDEX, "coroutine");
  lua_getfield(L, -1, "resume");
  lua_pushcclosure(L, &SyncedResume, 1);
  lua_setfield(L, -2, "resume");
  lua_pop(L, 1);
#endif
  lua_pushcfunction(L, &Traceback);
  self->handlerRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
  InstallPCall(L);
  InstallScriptOutput(L, &self->debugEnabled_);
  InstallScriptLoader(L, self->source_.get());
  return 0;
}

int LuaState::Protected(int nargs, int nresults) {
  if (engine::TraceSink::Current() != nullptr) [[unlikely]]
    return TracedProtected(nargs, nresults);
  return ProtectedCall(nargs, nresults);
}

int LuaState::ProtectedCall(int nargs, int nresults) {
  lua_State* L = state_.get();
  assert(lua_gettop(L) > nargs);
  const int function = lua_gettop(L) - nargs;
  lua_rawgeti(L, LUA_REGISTRYINDEX, handlerRef_);
  lua_insert(L, function);
  EnterCall();
  const int status = lua_pcall(L, nargs, nresults, function);
  LeaveCall(status);
  if (status != 0) LogError(status);
  lua_remove(L, function);
  return status;
}

int LuaState::TracedProtected(int nargs, int nresults) {
  lua_State* L = state_.get();
  lua_Debug ar;
  lua_pushvalue(L, -nargs - 1);
  lua_getinfo(L, ">S", &ar);
  const std::string name = std::string("callback ") + ar.short_src + ":" +
                           std::to_string(ar.linedefined);
  const engine::TraceScope trace(name.c_str(), engine::TraceKind::ScriptCall);
  return ProtectedCall(nargs, nresults);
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

void LuaState::CallWithHandler(int handler, int nargs, const char* name) {
  const engine::TraceScope trace(name, engine::TraceKind::ScriptCall);
  lua_State* L = state_.get();
  EnterCall();
  const int status = lua_pcall(L, nargs, 0, handler);
  LeaveCall(status);
  if (status != 0) LogError(status);
  lua_settop(L, handler - 1);
}

void LuaState::Call(int nargs) {
  if (Protected(nargs, 0) != 0) lua_pop(state_.get(), 1);
}

bool LuaState::PCall(int nargs, int nresults) {
  return Protected(nargs, nresults) == 0;
}

int LuaState::RawPCall(int nargs, int nresults) {
  EnterCall();
  const int status = lua_pcall(state_.get(), nargs, nresults, 0);
  LeaveCall(status);
  return status;
}

bool LuaState::RunPreloadChunk() {
  lua_State* L = state_.get();
  if (const int status =
          luaL_loadbuffer(L, kPreloadChunk.data(), kPreloadChunk.size(), "=preload chunk");
      status != 0) {
    LogError(status);
    lua_pop(L, 1);
    return false;
  }
  if (PCall(0, 0)) return true;
  lua_pop(L, 1);
  return false;
}

}  // namespace luabind
