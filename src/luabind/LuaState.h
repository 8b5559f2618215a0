#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "luabind/ObjectRegistry.h"
#include "luabind/Push.h"
#include "luabind/SafePoint.h"
#include "luabind/ScriptHook.h"
#include "luabind/ScriptSource.h"

namespace luabind {

// The name of a global function the host calls: a string literal, so its address alone names
// it for as long as the program runs.
class GlobalName {
 public:
  template <std::size_t N>
  consteval GlobalName(const char (&literal)[N]) : text_(literal) {}  // NOLINT: implicit
  const char* c_str() const { return text_; }

 private:
  const char* text_;
};

// The script state: a fresh Lua state with the standard libraries (less what starts programs or
// loads native code), the traceback error handler (kept in the registry), the replacement
// `print`, `warn`, `pcall`, `loadfile` and `dofile`, the `Debug` table, and `source` as the first
// script loader. Scripts may use at most `MemoryLimit` bytes (past it Lua raises its memory
// error), and a stop request (engine::StopRequest) ends the running script call with an error,
// also in LuaJIT's compiled code (through the state's `SafePoint`). Main thread only. Closing the
// state (destroying this object) must wait until no script call of it is running
// (`InScriptCall`).
class LuaState : private SafePoint::Client {
 public:
  // Reads as null once the state is closing; held by host objects that call scripts later.
  using Handle = std::weak_ptr<LuaState* const>;

  // `debugEnabled` gates `print` and `warn`. Throws std::runtime_error if no state can be set up.
  LuaState(std::unique_ptr<ScriptSource> source, std::function<bool()> debugEnabled);
  ~LuaState();
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;

  static constexpr std::size_t kDefaultMemoryLimit = std::size_t(1) << 30;

  lua_State* Raw() const { return state_.get(); }
  // Bytes the scripts may allocate in all. The host's own pushes between script calls are never
  // refused, so a state at its limit still works.
  std::size_t MemoryLimit() const { return memoryLimit_; }
  void SetMemoryLimit(std::size_t bytes) {
    memoryLimit_ = bytes;
    budget_ = 0;
  }
  std::size_t MemoryUsed() const { return HeapBytes(); }
  // The wrapper of a state opened by this class (any of its threads).
  static LuaState* From(lua_State* L) {
    void* self = nullptr;
    if (lua_getallocf(L, &self) != &Allocate) [[unlikely]]
      return closing_;
    return static_cast<LuaState*>(self);
  }
  Handle handle() const { return handle_; }

  // The userdata of this state that stand for host objects.
  ObjectRegistry& objects() { return objects_; }

  // Protected script call of the function below `nargs` pushed arguments, with no results.
  // A failure is logged as an error (message and traceback) and removed; the stack is left as it
  // was below the function.
  void Call(int nargs);
  // The same with `nresults` results. On success they are left on the stack; on failure the
  // error text is left in their place (one value), logged the same way, and false is returned.
  bool PCall(int nargs, int nresults);

  // Calls the global function `name` (looked up without metamethods) with `args`, through
  // `Call`. A global that is missing (or cannot be called) is logged as an error naming it, once
  // per global in the life of the state; later calls skip it quietly.
  template <typename... Args>
  void CallGlobal(GlobalName name, const Args&... args);

  // lua_pcall as it is (no handler, nothing logged), counted as a script call.
  int RawPCall(int nargs, int nresults);

  // Requires "Types.Vector" then "Types.Rect"; a failure is logged and gives false.
  bool RunPreloadChunk();

  // Whether a protected call of this state is running (possibly several, nested).
  bool InScriptCall() const { return callDepth_ > 0; }
  // How many outermost script calls have begun: changes once the call running now has ended.
  std::uint64_t CallSerial() const { return callSerial_; }

  // Where the script thread stops for those who must interrupt a running script (see SafePoint).
  SafePoint& safePoint() { return *safePoint_; }

  // Tools watching the scripts of every state, open now or opened later; a tool must be removed
  // before it is destroyed. With none, a state's only hook is its safe point's. Under LuaJIT the
  // compiler is off, and its code flushed, while a tool is added: compiled code runs no hooks.
  static void AddHook(ScriptHook* hook);
  static void RemoveHook(ScriptHook* hook);
  // Takes the tools' masks and counts again, for every open state; threads other than a state's
  // main one pick them up at their next event.
  static void RefreshHooks();
  // The wrapper of `L` when a LuaState opened it, else null.
  static LuaState* Owning(lua_State* L);
  // Tells the tools of the error on top of `L` (see ScriptHook::OnError).
  void NotifyError(lua_State* L, bool caught);

 private:
  static int Setup(lua_State* L);
  // Calls the function above `handler` with `nargs` arguments, no results; logs a failure and
  // leaves the stack below `handler`. `name` names the call in a trace.
  void CallWithHandler(int handler, int nargs, const char* name);
  // Pushes `name` as a string; the names the host calls every frame are kept interned in the
  // registry, which saves hashing them on every call.
  void PushName(GlobalName name);
  // Whether the value on top (the global `name`) can be called; if not, pops it and, the first
  // time for that name, logs why.
  bool Callable(GlobalName name);

  struct InternedName {
    const char* address;
    int ref;
  };
  std::vector<InternedName> names_;
  std::vector<std::string> missingReported_;  // globals already logged as not callable
  static void* Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize);
  // `Allocate` past the budget: whether the heap may grow by `growth` bytes more (the budget
  // renewed), then the allocation or null.
  static void* AllocateChecked(LuaState* self, void* block, std::size_t oldSize,
                               std::size_t newSize);
  // The script heap's size, as the VM counts it.
  std::size_t HeapBytes() const;
  // A new state whose allocator is `Allocate`, and its closing.
  static lua_State* NewState(LuaState* self);
  static void CloseState(lua_State* L);
  // The state closing with its blocks' allocator given back (its finalizers still find it).
  static inline LuaState* closing_ = nullptr;
  int Protected(int nargs, int nresults);
  int ProtectedCall(int nargs, int nresults);
  // ProtectedCall with the call marked as a trace slice named after the function's source.
  int TracedProtected(int nargs, int nresults);
  // The one hook function: the tools' events, then the safe point on count events.
  static void Hook(lua_State* L, lua_Debug* ar);
#ifndef LUAJIT_VERSION
  // Lua 5.1 hooks each coroutine apart.
  static int SyncedResume(lua_State* L);
  void SyncHook(lua_State* co) const;
#endif
  // Ends the running call with an error when a stop is due.
  void AtSafePoint(lua_State* L) override;
  SafePoint::Clock::time_point NextDue() override;
  // Gives the safe point the tools' combined mask and count.
  void ApplyHooks();
  void SetCompiler();
  // Around every script call: counts the depth, notes whether the stop was already asked for.
  void EnterCall();
  void LeaveCall(int status);
  void LogError(int status);

  // Declared before the state so that they outlive it: closing runs finalizers that may print
  // and that release registered objects.
  std::unique_ptr<ScriptSource> source_;
  std::function<bool()> debugEnabled_;
  ObjectRegistry objects_;
  std::shared_ptr<LuaState* const> handle_;
  int handlerRef_ = LUA_NOREF;
  int callDepth_ = 0;
  std::size_t memoryLimit_ = kDefaultMemoryLimit;
  // Bytes the heap may still grow by before the limit is looked at again: looking means asking
  // the VM for its count, which the allocations in between need not do.
  std::ptrdiff_t budget_ = 0;
  // The last growth refused in the current call (bytes asked for, 0 when none; in use then):
  // past the limit, or by the system, so that the memory error says which it was. A growth the
  // system refuses is seen when it goes past the budget, as every large one does.
  struct Refusal {
    bool byLimit = false;
    std::size_t bytes = 0;
    std::size_t inUse = 0;
  } refusal_;
  // What `Allocate` hands the blocks to: the C library, or LuaJIT's own allocator.
  lua_Alloc blockAlloc_ = nullptr;
  void* blockAllocData_ = nullptr;
  lua_State* open_ = nullptr;  // the state once it is made
  // Steady milliseconds at which an outermost call began that started after a stop request; 0
  // when it began before. Such a call (a release entry) gets a grace period before it is ended.
  std::atomic<std::int64_t> stoppingCallStart_{0};
  bool stopping_ = false;  // the hook has ended a call and runs at every instruction
  std::uint64_t callSerial_ = 0;
  static std::vector<ScriptHook*>& Hooks();
  static std::vector<LuaState*>& OpenStates();
  std::unique_ptr<lua_State, void (*)(lua_State*)> state_;
  std::unique_ptr<SafePoint> safePoint_;  // goes before the state closes
};

// The handler goes below the function first, so the call needs no stack shuffling.
template <typename... Args>
void LuaState::CallGlobal(GlobalName name, const Args&... args) {
  lua_State* L = state_.get();
  lua_checkstack(L, static_cast<int>(sizeof...(Args)) + 3);
  lua_rawgeti(L, LUA_REGISTRYINDEX, handlerRef_);
  const int handler = lua_gettop(L);
  PushName(name);
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (!Callable(name)) {
    lua_settop(L, handler - 1);
    return;
  }
  (Push(L, args), ...);
  CallWithHandler(handler, static_cast<int>(sizeof...(Args)), name.c_str());
}

}  // namespace luabind
