#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "devtools/debugger/Breakpoints.h"
#include "devtools/debugger/DapServer.h"
#include "devtools/debugger/FrameRef.h"
#include "devtools/debugger/SourceMap.h"
#include "devtools/debugger/Variables.h"
#include "engine/log/Log.h"
#include "luabind/LuaState.h"
#include "luabind/ScriptHook.h"

namespace devtools {

// The script debugger: a Debug Adapter Protocol server for one client at a time. Requests are
// handled on the main thread, every frame and, while scripts run, at their count hooks; a stop
// (breakpoint, step, pause, error) holds the main thread inside the script's hook, serving the
// client until it resumes. Every log line goes to the client as output. It is a script tool only
// while a client is attached.
class Debugger final : public luabind::ScriptHook {
 public:
  // Null, with the reason, when the address cannot be listened on.
  static std::unique_ptr<Debugger> Start(const std::string& host, int port, SourceMap sources,
                                         std::string& error);
  ~Debugger() override;
  Debugger(const Debugger&) = delete;
  Debugger& operator=(const Debugger&) = delete;

  int port() const { return server_->port(); }
  // Handles what the client sent.
  void Poll();
  // Holds until a client has sent configurationDone, or a stop of the run is asked for.
  void WaitForConfiguration();
  // Runs again and again while the game is held (keeps a window answering).
  void SetWhileHeld(std::function<void()> pump) { whileHeld_ = std::move(pump); }

  int Mask() const override;
  void OnHook(lua_State* L, lua_Debug* ar) override;
  void OnError(lua_State* L, bool caught) override;

 private:
  enum class Step { None, In, Over, Out };

  explicit Debugger(SourceMap sources) : sources_(std::move(sources)) {}
  void Handle(const nlohmann::json& request);
  void Respond(const nlohmann::json& request, nlohmann::json body = nlohmann::json::object());
  void Fail(const nlohmann::json& request, const std::string& message);
  void Event(const std::string& name, nlohmann::json body);
  void Output(const std::string& category, const std::string& text);

  void SetBreakpoints(const nlohmann::json& request);
  void StackTrace(const nlohmann::json& request);
  void Scopes(const nlohmann::json& request);
  void Evaluate(const nlohmann::json& request);
  void SetVariable(const nlohmann::json& request);
  void Resume(const nlohmann::json& request, Step step);
  void Detach();

  // Holds the game on `L` until the client resumes it.
  void Stop(lua_State* L, const std::string& reason, const std::string& text,
            nlohmann::json hitIds = nlohmann::json());
  bool StepDone(lua_State* L);
  // Lets go of the thread a step began on.
  void ReleaseStepThread();
  // Whether a breakpoint reached stops (its condition and hit count), writing its log message.
  bool Hit(lua_State* L, Breakpoints::Breakpoint& breakpoint);
  // The project path of a chunk, remembered by the address of its name.
  const std::string& PathOf(const char* source);
  // Notes the lines of the function running at `ar` when its file has breakpoints.
  void NoteFunction(lua_State* L, lua_Debug* ar, const std::string& path);
  // Looks through the state for functions of files with breakpoints.
  void FindFunctions(lua_State* L);
  void Announce(const std::string& path,
                const std::vector<const Breakpoints::Breakpoint*>& changed);
  nlohmann::json Describe(const Breakpoints::Breakpoint& b, const std::string& path) const;
  // The state's thread to work on outside a stop.
  lua_State* Working() const;

  std::unique_ptr<DapServer> server_;
  SourceMap sources_;
  Breakpoints breakpoints_;
  Variables variables_;
  std::vector<FrameRef> frames_;
  std::unordered_map<std::string, std::string> paths_;  // chunk name -> path
  engine::Log::Sink previousSink_;
  std::function<void()> whileHeld_;
  lua_State* current_ = nullptr;  // the thread whose hook runs now
  Step step_ = Step::None;
  int stepThread_ = LUA_NOREF;  // a registry reference that keeps the thread
  lua_State* stepThreadState_ = nullptr;
  luabind::LuaState::Handle stepOwner_;  // the state the step began in
  int stepDepth_ = 0;
  std::uint64_t stepSerial_ = 0;
  std::string exceptionText_;
  int nextId_ = 1;
  bool paused_ = false;
  bool hooked_ = false;  // added to the states' tools
  bool configured_ = false;
  bool pauseRequested_ = false;
  bool stopOnAllErrors_ = false;
  bool stopOnUncaughtErrors_ = false;
  bool findPending_ = false;  // a chunk of a file with breakpoints ran: look for its functions
};

}  // namespace devtools
