/*
 * Boots the real script host on a temporary Lua project and checks which script entries it calls,
 * in which frame and in what order. A test writes its Game and preload modules, boots the main
 * scene, injects input, advances frames and compares the list that the scripts recorded. Scripts,
 * registrars and limits have to be in place before the boot, because the host reads them on its
 * way up. The script state sits in the global luabind::wLua::L and the settings in static fields,
 * so tests act on process-wide state rather than on objects of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AddressSpaceCap.h"
#include "SessionRecorder.h"
#include "ScriptHostFixture.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/GameObject.h"
#include "host/VelGlobal.h"
#include "luabind/Guarded.h"
#include "luabind/ScriptError.h"
#include "luabind/wLua.h"
#include "net/NetworkEventMgr.h"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::KeyCode;
using Strings = std::vector<std::string>;

// Records every entry the host calls.
constexpr const char* kRecordingGame = R"(
  function StartGame() record('StartGame') end
  function TickGame(dt) record('TickGame', string.format('%.4f', dt)) end
  function LateTickGame(dt) record('LateTickGame') end
  function OnClickScreen(b) record('OnClickScreen', b) end
  function OnDragScreen() record('OnDragScreen') end
  function OnMultiTouchBegin(a, b) record('OnMultiTouchBegin', a.x, a.y, b.x, b.y) end
  function OnMultiTouchMove(a, b) record('OnMultiTouchMove', a.x, b.x) end
  function OnMultiTouchPrepareEnd(a, b) record('OnMultiTouchPrepareEnd', a.x, b.x) end
  function OnMultiTouchEnd() record('OnMultiTouchEnd') end
  function OnKeyUp(k) record('OnKeyUp', k) end
  function OnAppPause(p) record('OnAppPause', p) end
  function OnSceneLoaded(n) record('OnSceneLoaded', n) end
  function ReleaseGame() record('ReleaseGame') end
  function OnEngineLog(message, trace, kind) end
)";

// Has no behaviour of its own; it lends its StartTask to a test that has to run one of the host's
// coroutines.
struct Starter : engine::Component {
  static constexpr std::string_view kTypeName = "Starter";
};

// Adds input helpers and a filtered view of the recorded calls to the shared fixture.
class ScriptHost : public testsupport::ScriptHostFixture {
 protected:
  // The frame's calls without the per-frame TickGame/LateTickGame pair.
  Strings Events() {
    // TickGame is matched by prefix because its entry carries the frame time, as in "TickGame
    // 0.0167", while LateTickGame has no arguments and is matched whole. Taking the calls empties
    // the list, so the ticks dropped here cannot be checked afterwards.
    Strings out;
    for (std::string& c : TakeCalls())
      if (c.rfind("TickGame", 0) != 0 && c != "LateTickGame") out.push_back(std::move(c));
    return out;
  }
  void Touch(InputEventType type, int id, float x = 0, float y = 0) {
    InputEvent e{.type = type, .fingerId = id};
    // Only begin and move carry a position; an end event leaves it at its default, and the host is
    // expected to report the last known one.
    if (type == InputEventType::TouchBegin || type == InputEventType::TouchMove)
      e.position = engine::Vector2(x, y);
    input().Inject(e);
  }
  void Key(InputEventType type, KeyCode key) { input().Inject({.type = type, .key = key}); }
};

// Start-up is spread over frames: the state and the preload chunk, then the bindings, then one
// poll of the preload function per frame until it returns true. With Preload(3) that makes five
// frames. StartGame runs in the frame of the last poll, and TickGame starts one frame later.
TEST_F(ScriptHost, PreloadPolledEachFrameThenStartGameThenTicks) {
  Script("Game", kRecordingGame);
  Preload(3);
  Boot();
  Frame();  // N: state, preload chunk
  EXPECT_EQ(TakeCalls(), Strings{});
  Frame();  // N+1: bindings
  EXPECT_EQ(TakeCalls(), Strings{});
  Frame();
  EXPECT_EQ(TakeCalls(), Strings{"preload 1"});
  Frame();
  EXPECT_EQ(TakeCalls(), Strings{"preload 2"});
  Frame();
  // Tasks resume before the late phase, so the late entry already runs in this frame.
  EXPECT_EQ(TakeCalls(), (Strings{"preload 3", "StartGame", "LateTickGame"}));
  EXPECT_TRUE(Host().inited());
  Frame();
  // The recorder formats the frame time with four decimals, so a step of a sixtieth of a second
  // reads 0.0167.
  EXPECT_EQ(TakeCalls(), (Strings{"TickGame 0.0167", "LateTickGame"}));
  EXPECT_EQ(engine().tasks().count(), 0u) << "the start-up task has ended";
}

// Whatever goes wrong in the preload module, the host must stay uninitialised, call neither
// StartGame nor TickGame, and log the reason.
TEST_F(ScriptHost, StartFailuresLeaveTheHostUninitialised) {
  struct Case {
    const char* name;
    const char* preload;
    const char* expectedError;
  };
  const Case cases[] = {
      {"preload gives no function", "require 'Recorder' require 'Game' return 42",
       "preload: the module returned a number; it must return a function"},
      {"preload gives nothing", "require 'Recorder' require 'Game'",
       "preload: the module returned nothing; it must return a function"},
      {"preload function fails", "require 'Recorder' require 'Game' return function() error('nope') end",
       "nope"},
      {"preload has a syntax error", "return function(", "preload.lua:1: "},
      {"preload is missing", nullptr, "lua file not found = "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::LogCapture log;
    Script("Game", kRecordingGame);
    // The cases share one project folder, so the previous case's module has to go first; the case
    // with a null preload depends on the file really being absent.
    std::filesystem::remove(root_ / "Lua/preload.lua");
    if (c.preload != nullptr) Script("preload", c.preload);
    engine().scenes().LoadSceneNow("MainGame");
    // A working preload that is ready at its first poll would have started the game by the third
    // frame, so six frames leave ample time for a wrong start to show.
    Frames(6);
    EXPECT_FALSE(Host().inited());
    for (const std::string& call : TakeCalls()) {
      EXPECT_NE(call, "StartGame");
      EXPECT_EQ(call.rfind("TickGame", 0), std::string::npos);
    }
    EXPECT_TRUE(log.Contains(c.expectedError));
  }
}

TEST_F(ScriptHost, FrameOrderTickThenClickThenDrag) {
  Script("Game", kRecordingGame);
  Preload(1);
  BootAndRun();
  Touch(InputEventType::TouchBegin, 0, 10, 10);
  Frame();
  EXPECT_EQ(Events(), Strings{"OnClickScreen 0"});
  // The move is injected before the mouse press, yet the click is reported first: the order comes
  // from the host and not from the event queue.
  Touch(InputEventType::TouchMove, 0, 20, 20);
  input().Inject({.type = InputEventType::MouseDown, .button = 0});
  Frame();
  EXPECT_EQ(TakeCalls(),
            (Strings{"TickGame 0.0167", "OnClickScreen 0", "OnDragScreen", "LateTickGame"}));
}

// Two fingers go through four phases: begin in the frame they are both down, move in each later
// frame, prepare-end in the frame a finger lifts, and end one frame after that.
TEST_F(ScriptHost, MultiTouchBeginMovePrepareEndEnd) {
  Script("Game", kRecordingGame);
  Preload(1);
  BootAndRun();
  Touch(InputEventType::TouchBegin, 0, 100, 1);
  Touch(InputEventType::TouchBegin, 1, 200, 2);
  Frame();
  EXPECT_EQ(Events(), (Strings{"OnClickScreen 0", "OnMultiTouchBegin 100 1 200 2"}));
  // Move is reported although neither finger has moved, so scripts cannot take it as a sign of
  // motion.
  Frame();  // both stationary
  EXPECT_EQ(Events(), Strings{"OnMultiTouchMove 100 200"});
  // The lifted finger brings no position, and the prepare-end call still reports its last x of
  // 200.
  Touch(InputEventType::TouchEnd, 1);
  Frame();
  EXPECT_EQ(Events(), Strings{"OnMultiTouchPrepareEnd 100 200"});
  Frame();
  EXPECT_EQ(Events(), Strings{"OnMultiTouchEnd"});
  // Finger 0 is still down, but a single finger left over from a pair brings no further calls.
  Frame();
  EXPECT_EQ(Events(), Strings{});
}

// At most one key release is reported per frame, and the others are dropped rather than kept for
// later. UpArrow is released together with Escape and does not appear, not even in the next frame,
// which reports just DownArrow as 274.
TEST_F(ScriptHost, OnlyTheFirstReleasedKeyIsReported) {
  Script("Game", kRecordingGame);
  Preload(1);
  BootAndRun();
  Key(InputEventType::KeyDown, KeyCode::Escape);
  Key(InputEventType::KeyDown, KeyCode::UpArrow);
  Key(InputEventType::KeyDown, KeyCode::DownArrow);
  Frame();
  Key(InputEventType::KeyUp, KeyCode::Escape);
  Key(InputEventType::KeyUp, KeyCode::UpArrow);
  Frame();
  EXPECT_EQ(Events(), Strings{"OnKeyUp 27"});
  Key(InputEventType::KeyUp, KeyCode::DownArrow);
  Frame();
  EXPECT_EQ(Events(), Strings{"OnKeyUp 274"});
}

// Initialising a running host must change nothing, and releasing a released one must do nothing.
TEST_F(ScriptHost, InitializeWhileRunningAndReleaseTwice) {
  Script("Game", kRecordingGame);
  Preload(1);
  BootAndRun();
  // The raw pointer serves as an identity: if a second state had replaced the first, the
  // comparison below would fail.
  luabind::LuaState* state = luabind::wLua::L.get();
  auto again = engine::GameObject::Create(engine(), "again");
  // Initialize is a coroutine and needs a component to drive it; the three frames give it time to
  // do harm if it were going to.
  again->AddComponent<Starter>().StartTask(Host().Initialize());
  Frames(3);
  EXPECT_EQ(luabind::wLua::L.get(), state);
  for (const std::string& c : TakeCalls()) EXPECT_NE(c, "StartGame");

  Host().ReleaseGame();
  EXPECT_EQ(luabind::wLua::L, nullptr);
  Host().ReleaseGame();
  EXPECT_FALSE(Host().inited());
  Frame();  // no entries without a state
}

TEST_F(ScriptHost, ScriptReleaseGameRunsOnceAcrossReleasesAndQuit) {
  // The later definition of ReleaseGame replaces the recording one, as both assign the same Lua
  // global. It writes to the log because the recorded calls vanish together with the state.
  Script("Game", std::string(kRecordingGame) + "function ReleaseGame() Debug.LogInfo('released') end");
  Preload(1);
  BootAndRun();
  testsupport::LogCapture log;
  testsupport::SessionRecorder sessions;
  Host().ReleaseGame();
  Host().ReleaseGame();
  engine().Shutdown();  // the quit entry releases again
  // Two direct releases and the one at shutdown lead to a single run of the script's function.
  EXPECT_EQ(log.Messages(engine::LogType::Info), Strings{"[info] released"});
  // The analytics session ends with the release, and (again) at quit.
  EXPECT_EQ(sessions.seen(), (Strings{"end", "end"}));
}

// The tick records itself before it fails, so the list shows that the failing frame still reached
// LateTickGame and that the next frame ticked again.
TEST_F(ScriptHost, ErrorsInTickGameAreLoggedWithTracebackAndTheNextFrameTicks) {
  Script("Game", std::string(kRecordingGame) + R"(
    local n = 0
    function TickGame(dt) n = n + 1 record('tick', n) if n == 1 then local t = nil; t.x = 1 end end)");
  Preload(1);
  BootAndRun();
  testsupport::LogCapture log;
  Frame();
  Frame();
  EXPECT_EQ(TakeCalls(), (Strings{"tick 1", "LateTickGame", "tick 2", "LateTickGame"}));
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("attempt to index"), std::string::npos);
  EXPECT_NE(log.Errors()[0].find("stack traceback"), std::string::npos);
}

// The limits of the script state and of the connections come from the settings; a frame that
// runs out of script memory is logged and the next frame ticks.
TEST_F(ScriptHost, LimitsComeFromTheSettingsAndAMemoryErrorOnlyCostsItsFrame) {
  // Takes the current settings when it is created and puts them back in its destructor, which also
  // runs when an ASSERT leaves the test early.
  struct Saved {
    int lua = host::VelGlobal::LuaMemoryLimitMB, bytes = host::VelGlobal::TcpMaxQueuedBytes,
        messages = host::VelGlobal::TcpMaxQueuedMessages,
        wait = host::VelGlobal::TcpDisconnectWaitMs;
    ~Saved() {
      host::VelGlobal::LuaMemoryLimitMB = lua;
      host::VelGlobal::TcpMaxQueuedBytes = bytes;
      host::VelGlobal::TcpMaxQueuedMessages = messages;
      host::VelGlobal::TcpDisconnectWaitMs = wait;
      // The network manager is a process-wide object that has been handed the limits, so restoring
      // the settings alone would leave the small test values in force there.
      net::NetworkEventMgr& network = net::NetworkEventMgr::Instance();
      network.SetMaxQueued(std::size_t(bytes), std::size_t(messages));
      network.SetDisconnectWait(wait);
    }
  } saved;
  // Set before the boot, because the checks right after it expect the limits to be applied
  // already.
  host::VelGlobal::LuaMemoryLimitMB = 32;
  host::VelGlobal::TcpMaxQueuedBytes = 1000;
  host::VelGlobal::TcpMaxQueuedMessages = 10;
  host::VelGlobal::TcpDisconnectWaitMs = 1234;
  // Doubling one character 40 times would need 2^40 bytes, a tebibyte. The 32 MiB limit stops it
  // at the latest at the 25th doubling, whose result alone has 2^25 bytes. The tick is recorded
  // first, so the failing frame is still visible in the list.
  Script("Game", std::string(kRecordingGame) + R"(
    local n = 0
    function TickGame(dt)
      n = n + 1
      record('tick', n)
      if n == 1 then local s = 'x' for i = 1, 40 do s = s .. s end end
    end)");
  Preload(1);
  BootAndRun();
  ASSERT_NE(luabind::wLua::L, nullptr);
  EXPECT_EQ(luabind::wLua::L->MemoryLimit(), std::size_t(32) << 20);
  const net::NetworkEventMgr& network = net::NetworkEventMgr::Instance();
  EXPECT_EQ(network.MaxQueued().bytes, 1000u);
  EXPECT_EQ(network.MaxQueued().messages, 10u);
  EXPECT_EQ(network.DisconnectWait(), 1234);
  testsupport::LogCapture log;
  {
    // A limit no longer applied fails at the cap instead of taking the machine's memory.
    const testsupport::AddressSpaceCap cap(std::size_t(512) << 20);
    Frame();
    Frame();
  }
  EXPECT_EQ(TakeCalls(), (Strings{"tick 1", "LateTickGame", "tick 2", "LateTickGame"}));
  // Exactly one error, without a traceback, and tick 2 in the list above shows that the same state
  // goes on working.
  EXPECT_EQ(log.Errors(), Strings{"script ran out of memory: its limit is 32 MiB"});
}


TEST_F(ScriptHost, PrintIsSilentUnlessDebug) {
  Script("Game", std::string(kRecordingGame) + "function TickGame() print('hello', 1, nil) end");
  Preload(1);
  BootAndRun();
  testsupport::LogCapture log;
  Frame();
  EXPECT_FALSE(log.Contains("LUA: "));
  // The switch is flipped while the game runs and takes effect in the next frame, so it is read
  // when print is called and not fixed at boot.
  host::VelGlobal::IsDebug = true;
  Frame();
  // Arguments are joined by tabs as in Lua's own print, and a trailing nil is still written.
  EXPECT_EQ(log.Messages(engine::LogType::Info), Strings{"LUA: hello\t1\tnil"});
}

// Closing the state at once would destroy it under the Lua function that is still running on it.
// The global pointer is therefore cleared straight away while the closing waits.
TEST_F(ScriptHost, ReleaseFromInsideAScriptCallClosesAfterTheCallReturns) {
  // Stands in for GameUtil.ReleaseGame: a host function that releases the game.
  static engine::Engine* engineForRelease = nullptr;
  // A lua_CFunction is a plain function pointer, so the lambda below cannot capture the engine and
  // reaches it through this static.
  engineForRelease = &engine();
  // Registrars have to be added before the boot, since the host runs them while it builds the
  // state.
  host::EntryPoint::AddRegistrar([](lua_State* L) {
    lua_pushcfunction(L, [](lua_State*) -> int {
      host::EntryPoint::Instance(*engineForRelease).ReleaseGame();
      return 0;
    });
    lua_setfield(L, LUA_GLOBALSINDEX, "HostRelease");
  });
  // The record call after HostRelease matters: it needs a state that still works once the release
  // has returned.
  Script("Game", std::string(kRecordingGame) + R"(
    function TickGame() HostRelease() record('after release') end
    function ReleaseGame() record('ReleaseGame') end)");
  Preload(1);
  BootAndRun();
  testsupport::LogCapture log;
  Frame();
  EXPECT_EQ(luabind::wLua::L, nullptr);
  EXPECT_FALSE(Host().inited());
  EXPECT_TRUE(log.Errors().empty());
  Frames(2);  // the orphaned state is closed at the next frame, nothing runs
}

// The handler's own error is logged as well, and passing that message back to the handler would
// loop without end. One warning must therefore lead to one handler call, counted in the script's
// global logs.
TEST_F(ScriptHost, ErrorInOnEngineLogDoesNotRecurse) {
  Script("Game", std::string(kRecordingGame) + R"(
    logs = 0
    function OnEngineLog(message, trace, kind) logs = logs + 1 error('log handler fails') end
    function TickGame() Debug.LogWarning('from script') end)");
  Preload(1);
  BootAndRun();
  testsupport::LogCapture log;
  Frame();
  // Reads the counter through the raw Lua API and pops it again, so that the stack is left as it
  // was found.
  lua_State* L = luabind::wLua::L->Raw();
  lua_getfield(L, LUA_GLOBALSINDEX, "logs");
  EXPECT_EQ(lua_tointeger(L, -1), 1);
  lua_pop(L, 1);
  EXPECT_TRUE(log.Contains("log handler fails"));
}

TEST_F(ScriptHost, SceneLoadedAndPauseReachTheScripts) {
  Script("Game", kRecordingGame);
  Preload(1);
  // The builder does nothing, as the scene just needs a name that can be loaded.
  engine().scenes().RegisterBuilder("Next", [](engine::Engine&) {});
  BootAndRun();
  // The load is requested before the pause is injected, yet OnAppPause arrives first, since a
  // requested load takes effect later in the frame.
  engine().scenes().LoadScene("Next");
  input().Inject({.type = InputEventType::Pause});
  Frame();
  EXPECT_EQ(Events(), (Strings{"OnAppPause true", "OnSceneLoaded Next"}));
  EXPECT_TRUE(Host().inited()) << "the host survives scene loads";
}

TEST_F(ScriptHost, MissingModuleIsReportedWithItsPath) {
  // The pcall keeps the failed require from stopping StartGame, so the log is the place where the
  // full path must appear.
  Script("Game", std::string(kRecordingGame) + "function StartGame() local ok, err = pcall(require, 'No.Such') record('ok', ok) end");
  Preload(1);
  // Capturing starts before the boot because StartGame runs during it. BootAndRun also throws away
  // the calls recorded until then, so the script's 'ok' entry is not available to the test.
  testsupport::LogCapture log;
  BootAndRun();
  EXPECT_TRUE(log.Contains("lua file not found = " + (root_ / "client/Assets/../../Lua/").string() + "No/Such.lua"));
}

}  // namespace

namespace {

// Throws a C++ exception, which must not cross Lua's C frames; Guarded wraps the function so that
// the script sees a Lua error instead.
int FailsItsArgumentCheck(lua_State*) {
  throw luabind::ScriptError("GetObj: wrong value type: table", true);
}

// How often `needle` occurs in `text`.
std::size_t Occurrences(const std::string& text, const std::string& needle) {
  std::size_t n = 0;
  // Moves on by one character and not by the needle's length, so overlapping matches count as
  // well: "aa" occurs twice in "aaa".
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
    ++n;
  return n;
}

// Two rules for keeping the log readable: a missing entry is reported at the first call and
// skipped from then on, and an error from a host function carries a single traceback even though
// it passes through several layers.
TEST_F(ScriptHost, AMissingEntryIsNamedOnceAndAHostErrorCarriesOneTraceback) {
  // Stands in for a host function whose argument check fails.
  host::EntryPoint::AddRegistrar([](lua_State* L) {
    lua_pushcfunction(L, &luabind::Guarded<&FailsItsArgumentCheck>);
    lua_setfield(L, LUA_GLOBALSINDEX, "HostCheck");
  });
  // No LateTickGame, no OnEngineLog, no OnKeyUp: every frame and every log line would call them.
  Script("Game", R"(
    local n = 0
    function StartGame() end
    function TickGame() n = n + 1 if n == 2 then HostCheck({}) end Debug.LogInfo('tick') end)");
  Preload(1);
  // Has to exist before the boot, because LateTickGame is already called, and found missing, in
  // the frame that starts the game.
  testsupport::LogCapture log;
  BootAndRun();
  // The key is released twice, so a second report of the missing OnKeyUp would show up in the
  // list.
  for (int i = 0; i < 2; ++i) {
    Key(InputEventType::KeyDown, KeyCode::Escape);
    Frame();
    Key(InputEventType::KeyUp, KeyCode::Escape);
    Frames(2);
  }
  Strings missing;
  Strings raised;
  // Sorts the errors by how they begin, so unrelated messages would not disturb the two checks
  // below.
  for (const std::string& e : log.Errors()) {
    if (e.rfind("attempt to call", 0) == 0) missing.push_back(e);
    if (e.rfind("GetObj:", 0) == 0) raised.push_back(e);
  }
  // The order of discovery depends on which entry is called first, so the names are sorted before
  // the comparison.
  std::sort(missing.begin(), missing.end());
  EXPECT_EQ(missing, (Strings{
                         "attempt to call a nil value (global 'LateTickGame'); further calls of it "
                         "are skipped",
                         "attempt to call a nil value (global 'OnEngineLog'); further calls of it "
                         "are skipped",
                         "attempt to call a nil value (global 'OnKeyUp'); further calls of it are "
                         "skipped"}));
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(Occurrences(raised[0], "stack traceback:"), 1u) << raised[0];
  EXPECT_NE(raised[0].find("Game.lua:4:"), std::string::npos) << raised[0];
}

}  // namespace
