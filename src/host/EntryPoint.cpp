/*
 * Brings a Lua state up over several frames and then passes the engine's frame, input, pause and
 * quit events to global script functions. Initialize builds the state in wLua::L, and m_bInited
 * stays false until its last step, so Update and the other callbacks forward nothing before that.
 * FrameEntries makes the per-frame calls in a fixed order, and ReleaseGame undoes the set-up.
 * Because a script can release the game from inside a call, code that has just run a script checks
 * wLua::L again before using it, and a state still in a call is parked in orphan_.
 */
#include "host/EntryPoint.h"

#include <lua.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/trace/TraceScope.h"
#include "host/ANativeRuntime.h"
#include "host/AnalyticsEvents.h"
#include "host/LocalScriptSource.h"
#include "host/VelGlobal.h"
#include "luabind/LuaState.h"
#include "luabind/ScriptVectors.h"
#include "luabind/wLua.h"
#include "net/NetworkEventMgr.h"

namespace host {
namespace {

using engine::Log;
using luabind::wLua;

struct NamedRegistrar {
  std::string name;  // empty: anonymous
  EntryPoint::Registrar registrar;
};

// Built on first use, so registrars can be added while other files' static objects are still being
// initialised.
std::vector<NamedRegistrar>& Registrars() {
  static std::vector<NamedRegistrar> registrars;
  return registrars;
}

// Empty until set; Initialize then falls back to LocalScriptSource.
EntryPoint::ScriptSourceFactory& SourceFactory() {
  static EntryPoint::ScriptSourceFactory factory;
  return factory;
}

// Logs `debug.traceback("Lua traceback:", 1)` of the current state as an error.
void LogScriptTraceback() {
  // Needs an open state; without one there is no stack to describe.
  if (!wLua::L) return;
  lua_State* L = wLua::L->Raw();
  const int top = lua_gettop(L);
  lua_getfield(L, LUA_GLOBALSINDEX, "debug");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "traceback");
    lua_pushstring(L, "Lua traceback:");
    lua_pushinteger(L, 1);
    // A failure inside the traceback call is dropped here, and the lua_settop below removes
    // whatever is left, so the stack ends as it began.
    if (lua_pcall(L, 2, 1, 0) == 0 && lua_isstring(L, -1)) Log::Error(lua_tostring(L, -1));
  }
  lua_settop(L, top);
}

// Copies the point into a closure that pushes it when CallGlobal builds its arguments, so the
// touch it came from need not outlive this call.
auto Vector2Arg(engine::Vector2 v) {
  return [v](lua_State* L) { luabind::PushVector2(L, v); };
}

}  // namespace

EntryPoint::EntryPoint() = default;
EntryPoint::~EntryPoint() = default;

EntryPoint& EntryPoint::Instance(engine::Engine& engine) {
  return engine::ComponentSingleton<EntryPoint>::Get(engine);
}

// An empty name is never matched, so anonymous registrars are appended each time, while a named
// one keeps its place in the running order when replaced.
void EntryPoint::AddRegistrar(Registrar registrar, std::string_view name) {
  std::vector<NamedRegistrar>& registrars = Registrars();
  if (!name.empty()) {
    for (NamedRegistrar& r : registrars) {
      if (r.name == name) {
        r.registrar = std::move(registrar);
        return;
      }
    }
  }
  registrars.push_back({std::string(name), std::move(registrar)});
}
void EntryPoint::ClearRegistrarsForTesting() {
  Registrars().clear();
}

void EntryPoint::SetScriptSourceFactory(ScriptSourceFactory factory) {
  SourceFactory() = std::move(factory);
}

// Each early co_return leaves m_bInited false, so a failed start forwards no events and a later
// call can begin again with a fresh state.
engine::Task EntryPoint::Initialize() {
  const auto keep = self();  // the task runs on another component
  if (m_bInited) co_return;
  Log::Info("当前渠道 >>>>>>>>> " + std::string(ChannelTypeName(VelGlobal::mChannelType)));
  ANativeRuntime::Init();

  // The old state is closed before the new one is built, so the two are not open side by side
  // unless the orphan is still inside a call.
  CloseOrphanedState();
  wLua::L.reset();
  std::unique_ptr<luabind::ScriptSource> source =
      SourceFactory() ? SourceFactory()() : std::make_unique<LocalScriptSource>();
  wLua::L =
      std::make_unique<luabind::LuaState>(std::move(source), [] { return VelGlobal::IsDebug; });
  luabind::LuaState* state = wLua::L.get();
  // Megabytes to bytes: a limit of 64 becomes 67108864.
  state->SetMemoryLimit(std::size_t(VelGlobal::LuaMemoryLimitMB) << 20);
  ANativeRuntime::exp_clear_luastate();
  ANativeRuntime::exp_setup_luastate(state->Raw());
  if (!state->RunPreloadChunk()) co_return;

  // Each later step first checks that the state it started is still the open one.
  const auto stillOurs = [&] { return !destroyed() && wLua::L.get() == state; };
  co_await engine::NextFrame();
  if (!stillOurs()) co_return;
  for (const NamedRegistrar& r : Registrars()) r.registrar(state->Raw());
  co_await engine::NextFrame();
  if (!stillOurs()) co_return;

  lua_State* L = state->Raw();
  // Stack height before the module is loaded; its first result lands at base + 1, and error paths
  // cut the stack back to this height.
  const int base = lua_gettop(L);
  // LUA_MULTRET keeps the real number of results, so a chunk that returns nothing can be told from
  // one that returns nil.
  if (luaL_loadstring(L, "return require [[preload]]") != 0 ||
      state->RawPCall(0, LUA_MULTRET) != 0) {
    Log::Error(lua_isstring(L, -1) ? lua_tostring(L, -1) : "preload module failed to load");
    lua_settop(L, base);
    co_return;
  }
  if (lua_gettop(L) == base || !lua_isfunction(L, base + 1)) {
    // require gives true for a module that returns nothing.
    const bool nothing = lua_gettop(L) == base ||
                         (lua_isboolean(L, base + 1) && lua_toboolean(L, base + 1) != 0);
    Log::Error("preload: the module returned " +
               (nothing ? std::string("nothing") : std::string("a ") + luaL_typename(L, base + 1)) +
               "; it must return a function, which the host calls once a frame until it returns "
               "true (Lua/preload.lua ends with: return function() return true end)");
    lua_settop(L, base);
    co_return;
  }
  // The function stays at base + 1 and a copy is pushed each round, because the call consumes what
  // it calls.
  while (true) {
    lua_pushvalue(L, base + 1);
    if (!state->PCall(0, 1)) {
      lua_settop(L, base);
      co_return;
    }
    // Lua truth applies: nil and false mean poll again next frame, while other values, even 0, end
    // the loop.
    const bool done = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    if (done) break;
    co_await engine::NextFrame();
    if (!stillOurs()) co_return;
  }
  lua_settop(L, base);
  state->CallGlobal("StartGame");
  if (!stillOurs()) co_return;
  lua_settop(L, 0);

  net::NetworkEventMgr& network = net::NetworkEventMgr::Instance();
  // The limits are set before Start so that they hold from the beginning.
  network.SetMaxQueued(std::size_t(VelGlobal::TcpMaxQueuedBytes),
                       std::size_t(VelGlobal::TcpMaxQueuedMessages));
  network.SetDisconnectWait(VelGlobal::TcpDisconnectWaitMs);
  network.Start();
  // The handlers look up wLua::L when they fire instead of holding the state, so they do nothing
  // once it is gone. Their ids are kept for Unsubscribe.
  sceneHandler_ = engine().scenes().AddLoadedHandler([](const std::string& name) {
    if (wLua::L) wLua::L->CallGlobal("OnSceneLoaded", std::string_view(name));
  });
  logHandler_ =
      Log::AddHandler([](std::string_view message, std::string_view trace, engine::LogType type) {
        if (wLua::L) wLua::L->CallGlobal("OnEngineLog", message, trace, static_cast<int>(type));
      });
  // Set last: Update would otherwise call TickGame while preload is still being polled.
  m_bInited = true;
}

// Sets the clock's starting point, so the first DeltaTime does not include the time since launch.
void EntryPoint::Start() {
  lastRealTime = static_cast<float>(engine().time().realtimeSinceStartup());
}

// The time step is kept current even before the game is up, so the first TickGame gets one frame's
// time and not the length of start-up. An exception ends this frame's remaining entries; the next
// frame runs them again.
void EntryPoint::Update() {
  const float now = static_cast<float>(engine().time().realtimeSinceStartup());
  DeltaTime = now - lastRealTime;
  lastRealTime = now;
  CloseOrphanedState();
  if (!m_bInited) return;
  try {
    FrameEntries();
  } catch (const std::exception& e) {
    Log::Error(e.what());
    LogScriptTraceback();
  }
}

void EntryPoint::FrameEntries() {
  // Every entry re-checks: a script may release the game in any of them.
  const auto live = [this] { return m_bInited && wLua::L != nullptr; };
  {
    const engine::TraceScope trace("network");
    net::NetworkEventMgr::Instance().Update();
  }
  if (!live()) return;
  wLua::L->CallGlobal("TickGame", DeltaTime);

  const engine::Input& input = engine().input();
  // A mouse press and a first touch in the same frame give one OnClickScreen.
  const bool primaryDown =
      input.GetMouseButtonDown(0) ||
      (input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began);
  if (primaryDown && live()) wLua::L->CallGlobal("OnClickScreen", 0);

  // Stops at the first moving finger, so a frame sends at most one OnDragScreen.
  for (const engine::Touch& touch : input.touches()) {
    if (touch.phase == engine::TouchPhase::Moved) {
      if (live()) wLua::L->CallGlobal("OnDragScreen");
      break;
    }
  }

  // With two fingers held over three frames, one lifting in the third, and fewer than two in the
  // fourth, scripts get OnMultiTouchBegin, OnMultiTouchMove, OnMultiTouchPrepareEnd and
  // OnMultiTouchEnd.
  if (input.touchCount() >= 2) {
    const engine::Touch t0 = input.GetTouch(0);
    const engine::Touch t1 = input.GetTouch(1);
    const auto p0 = Vector2Arg(t0.position);
    const auto p1 = Vector2Arg(t1.position);
    if (multiTouch) {
      const bool ended =
          t0.phase == engine::TouchPhase::Ended || t1.phase == engine::TouchPhase::Ended;
      if (live()) {
        if (ended) {
          wLua::L->CallGlobal("OnMultiTouchPrepareEnd", p0, p1);
        } else {
          wLua::L->CallGlobal("OnMultiTouchMove", p0, p1);
        }
      }
    } else {
      multiTouch = true;
      if (live()) wLua::L->CallGlobal("OnMultiTouchBegin", p0, p1);
    }
  } else if (multiTouch) {
    multiTouch = false;
    if (live()) wLua::L->CallGlobal("OnMultiTouchEnd");
  }

  if (!input.anyKeyUp()) return;
  // One key is reported per frame, Escape before Up before Down; if Escape and Up are released
  // together, scripts see 27. Zero means none of the three.
  int key = 0;
  if (input.GetKeyUp(engine::KeyCode::Escape)) {
    key = 27;
  } else if (input.GetKeyUp(engine::KeyCode::UpArrow)) {
    key = 273;
  } else if (input.GetKeyUp(engine::KeyCode::DownArrow)) {
    key = 274;
  }
  if (key != 0 && live()) wLua::L->CallGlobal("OnKeyUp", key);
}

void EntryPoint::LateUpdate() {
  if (!m_bInited || !wLua::L) return;
  try {
    wLua::L->CallGlobal("LateTickGame", DeltaTime);
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}

void EntryPoint::OnApplicationPause(bool paused) {
  if (!m_bInited || !wLua::L) return;
  try {
    wLua::L->CallGlobal("OnAppPause", paused);
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}

// Two separate try blocks, so a failing release does not keep the session from being ended.
void EntryPoint::OnApplicationQuit() {
  try {
    ReleaseGame();
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
  // Also when no game ran: the session began with the first scene.
  try {
    AnalyticsEvents::EndSession();
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}

void EntryPoint::OnDestroy() {
  ReleaseGame();
  CloseOrphanedState();
}

// The scripts hear of the release while the state and network still exist; then the network and
// the handlers are stopped, so neither calls into a state that is going away.
void EntryPoint::ReleaseGame() {
  if (m_bInited) {
    // Cleared first, so a script `ReleaseGame` that asks for a release again does nothing.
    m_bInited = false;
    if (wLua::L) wLua::L->CallGlobal("ReleaseGame");
    net::NetworkEventMgr::Instance().Stop();
    Unsubscribe();
    // Closing a state whose call is still on the C++ stack would free memory that call returns to,
    // so ownership moves to orphan_ and wLua::L becomes null at once.
    if (wLua::L && wLua::L->InScriptCall()) {
      orphan_ = std::move(wLua::L);  // still running; closed once its calls have returned
    }
    wLua::L.reset();
    ANativeRuntime::exp_clear_luastate();
    AnalyticsEvents::EndSession();
  }
  m_bInited = false;
}

void EntryPoint::ExitGame() {
  engine().application().RequestQuit();
}

// Zero stands for not subscribed; resetting the ids makes a second call harmless.
void EntryPoint::Unsubscribe() {
  if (sceneHandler_ != 0) engine().scenes().RemoveLoadedHandler(sceneHandler_);
  if (logHandler_ != 0) Log::RemoveHandler(logHandler_);
  sceneHandler_ = 0;
  logHandler_ = 0;
}

// Called at points where the script call may have returned: the start of Initialize, each Update
// and OnDestroy.
void EntryPoint::CloseOrphanedState() {
  if (orphan_ && !orphan_->InScriptCall()) orphan_.reset();
}

}  // namespace host
