/*
 * Turns a client's Debug Adapter Protocol requests into control over running Lua scripts. Poll
 * takes messages from the server and passes requests to Handle; it runs from the count hook and
 * inside the waiting loops of Stop and WaitForConfiguration as well as on the caller's own
 * schedule. OnHook and OnError decide whether to halt, and Stop then keeps the script inside its
 * hook until a request handled by that inner Poll clears paused_. Callers set current_ before
 * Stop, because the requests served meanwhile work on that thread. The contents of frames_ last
 * for one stop.
 */
#include "devtools/debugger/Debugger.h"

#include <chrono>
#include <cstring>
#include <filesystem>

#include "devtools/debugger/FrameEval.h"
#include "devtools/debugger/FunctionFinder.h"
#include "engine/app/StopRequest.h"
#include "devtools/StackLevels.h"
#include "luabind/LuaState.h"
#include "luabind/wLua.h"

namespace devtools {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Coroutines are not shown as threads of their own: the threads answer and the stopped event both
// use this one id, so they must agree.
constexpr int kThreadId = 1;

// Whether a thread that is not the running one has given control back: suspended in a yield, or
// finished. One that resumed the running thread is still under way.
bool Left(lua_State* thread) {
  lua_Debug ar;
  // A finished coroutine has no level 0. One that resumed another still has its frames and a
  // status other than LUA_YIELD, so it gives false.
  return lua_status(thread) == LUA_YIELD || lua_getstack(thread, 0, &ar) == 0;
}

// Collects the operator characters, drops spaces and reads the number after them: ">= 5" gives op
// ">=" and n 5, so the fifth hit is the first to pass. Text with no number gives n = 0.
bool HitCountReached(const std::string& condition, int hits) {
  std::string op;
  std::size_t at = 0;
  while (at < condition.size() && std::strchr("<>=%! ", condition[at]) != nullptr) {
    if (condition[at] != ' ') op += condition[at];
    ++at;
  }
  const int n = std::atoi(condition.c_str() + at);
  if (op == ">") return hits > n;
  if (op == ">=") return hits >= n;
  if (op == "<") return hits < n;
  if (op == "<=") return hits <= n;
  // "% 3" passes at hits 3, 6 and 9. The test of n comes first because a zero divisor would be
  // undefined.
  if (op == "%") return n > 0 && hits % n == 0;
  if (op == "!=") return hits != n;
  return hits == n;  // "N", "=N", "==N"
}

// How a frame reads: the name its caller used, else the global it is (the host calls its entries
// by their global names, and its frames have no name of their own), else "?".
std::string FrameName(lua_State* thread, lua_Debug& ar) {
  if (ar.name != nullptr) return ar.name;
  if (ar.what[0] == 'm') return "main chunk";
  std::string name = "?";
  lua_checkstack(thread, 6);
  // Pushes the function and then its environment. Inside the loop the key and value lie above
  // them, so -1 is the value, -2 the key and -4 the function. The key is checked to be a string
  // before lua_tostring, which would otherwise convert a number in place and upset lua_next.
  lua_getinfo(thread, "f", &ar);
  lua_getfenv(thread, -1);
  if (lua_istable(thread, -1)) {
    lua_pushnil(thread);
    while (lua_next(thread, -2) != 0) {
      if (lua_type(thread, -2) == LUA_TSTRING && lua_rawequal(thread, -1, -4)) {
        name = lua_tostring(thread, -2);
        // Leaving early drops both key and value, while the pop below keeps the key for the next
        // lua_next. Either way the function and environment remain for the last pop.
        lua_pop(thread, 2);
        break;
      }
      lua_pop(thread, 1);
    }
  }
  lua_pop(thread, 2);
  return name;
}

// Expects the error object on top of L. Numbers count as strings here; a table gives "(error
// object is a table value)".
std::string ErrorText(lua_State* L) {
  if (lua_isstring(L, -1)) return lua_tostring(L, -1);
  return std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
}

}  // namespace

// The log sink is put in after the address is being listened on, so a failed start leaves logging
// as it was. The sink holds a plain pointer to the debugger, which is why the destructor has to
// put the previous sink back.
std::unique_ptr<Debugger> Debugger::Start(const std::string& host, int port, SourceMap sources,
                                          std::string& error) {
  std::unique_ptr<Debugger> debugger(new Debugger(std::move(sources)));
  debugger->server_ = DapServer::Listen(host, port, error);
  if (!debugger->server_) return nullptr;
  Debugger* self = debugger.get();
  // Every line also goes to the client; the sink runs on any thread, and so may Send.
  debugger->previousSink_ = engine::Log::SetSink(
      [self](engine::LogType type, std::string_view message, std::string_view trace) {
        if (self->previousSink_) {
          self->previousSink_(type, message, trace);
        } else {
          engine::Log::WriteStderr(type, message, trace);
        }
        const bool error = type == engine::LogType::Error || type == engine::LogType::Exception ||
                           type == engine::LogType::Assert;
        const bool print = message.starts_with("LUA: ");
        // The error types win over the prefix: an error line starting with "LUA: " still goes to
        // stderr. An ordinary line "LUA: hi" goes to stdout with its prefix kept.
        self->Output(error ? "stderr" : print ? "stdout" : "console", std::string(message) + "\n");
      });
  engine::Log::Info("debugger: serving the Debug Adapter Protocol on " + host + ":" +
                    std::to_string(debugger->port()));
  return debugger;
}

Debugger::~Debugger() {
  // The order matters: the hook and the sink both use server_, so they are taken out before it is
  // destroyed.
  if (hooked_) luabind::LuaState::RemoveHook(this);
  engine::Log::SetSink(previousSink_);  // a copy: a line on another thread may still read it
  server_.reset();
}

// Count events stay on so that a request is noticed even in a script that runs for long; line
// events cost more and are asked for when something could stop on a line. SetBreakpoints, the
// pause request and the end of Stop call RefreshHooks after these inputs change.
int Debugger::Mask() const {
  const bool lines = server_->attached() &&
                     (!breakpoints_.empty() || step_ != Step::None || pauseRequested_);
  return lines ? LUA_MASKLINE | LUA_MASKCOUNT : LUA_MASKCOUNT;
}

// Inside a hook this is the thread that runs, otherwise the state's own. It is null when there is
// no state, which callers check.
lua_State* Debugger::Working() const {
  if (current_ != nullptr) return current_;
  return luabind::wLua::L ? luabind::wLua::L->Raw() : nullptr;
}

// The client pairs an answer with its request by request_seq; the message's own number is added by
// the server when it is queued.
void Debugger::Respond(const json& request, json body) {
  server_->Send({{"type", "response"},
                 {"request_seq", request.value("seq", 0)},
                 {"success", true},
                 {"command", request.value("command", "")},
                 {"body", std::move(body)}});
}

void Debugger::Fail(const json& request, const std::string& message) {
  server_->Send({{"type", "response"},
                 {"request_seq", request.value("seq", 0)},
                 {"success", false},
                 {"command", request.value("command", "")},
                 {"message", message}});
}

void Debugger::Event(const std::string& name, json body) {
  server_->Send({{"type", "event"}, {"event", name}, {"body", std::move(body)}});
}

// The log sink calls this on whichever thread logs, so it touches nothing but server_->Send, which
// may be called from any thread.
void Debugger::Output(const std::string& category, const std::string& text) {
  server_->Send({{"type", "event"},
                 {"event", "output"},
                 {"body", {{"category", category}, {"output", text}}}});
}

void Debugger::Poll() {
  // The scripts are watched only while a client is attached (under LuaJIT that keeps the
  // compiler off): without one the run is as fast as without the debugger.
  if (!hooked_ && server_->HasIncoming()) {
    hooked_ = true;
    luabind::LuaState::AddHook(this);
  }
  for (DapServer::Incoming& incoming : server_->Take()) {
    if (incoming.kind == DapServer::Incoming::Kind::Gone) {
      Detach();
    } else {
      Handle(incoming.message);
    }
  }
  // Outside every script call, so the chunk that ran has made its functions.
  if (findPending_ && !paused_ && current_ == nullptr) {
    findPending_ = false;
    if (lua_State* L = Working()) FindFunctions(L);
  }
}

void Debugger::WaitForConfiguration() {
  engine::Log::Info("debugger: waiting for a client to attach (--debug-wait)");
  while (!configured_ && engine::StopRequest::Pending() == engine::StopRequest::Reason::None) {
    // The short timeout lets the loop notice a stop request and run whileHeld_ even when the
    // client is silent. Nothing resets configured_, so once a client has configured, later calls
    // return at once.
    server_->Wait(20ms);
    Poll();
    if (whileHeld_) whileHeld_();
  }
}

// Messages that are not requests with a command name are dropped without an answer. A command no
// branch knows gets a failure, so the client is not left waiting.
void Debugger::Handle(const json& request) {
  if (request.value("type", "") != "request" || !request.contains("command") ||
      !request["command"].is_string()) {
    return;
  }
  const std::string command = request["command"];
  const json args = request.value("arguments", json::object());
  // Handlers read required fields with at() and get(), which throw when one is missing or of the
  // wrong type; the catch below turns that into a failed response.
  try {
    if (command == "initialize") {
      Respond(request,
              {{"supportsConfigurationDoneRequest", true},
               {"supportsConditionalBreakpoints", true},
               {"supportsHitConditionalBreakpoints", true},
               {"supportsLogPoints", true},
               {"supportsSetVariable", true},
               {"supportsEvaluateForHovers", true},
               {"supportsExceptionInfoRequest", true},
               {"exceptionBreakpointFilters",
                json::array({{{"filter", "all"}, {"label", "All errors"}, {"default", false}},
                             {{"filter", "uncaught"},
                              {"label", "Errors no pcall catches"},
                              {"default", true}}})}});
      // Sent after the response: this event tells the client that it may now send its breakpoints
      // and finish with configurationDone.
      Event("initialized", json::object());
    } else if (command == "launch" || command == "attach") {
      // The game is already running, so there is nothing to start and both requests are just
      // acknowledged.
      Respond(request);
    } else if (command == "setBreakpoints") {
      SetBreakpoints(request);
    } else if (command == "setExceptionBreakpoints") {
      // The request carries the full set of filters, so both flags are cleared first: a filter
      // left out of the list is thereby switched off.
      stopOnAllErrors_ = false;
      stopOnUncaughtErrors_ = false;
      for (const json& filter : args.value("filters", json::array())) {
        if (filter == "all") stopOnAllErrors_ = true;
        if (filter == "uncaught") stopOnUncaughtErrors_ = true;
      }
      Respond(request);
    } else if (command == "configurationDone") {
      configured_ = true;
      Respond(request);
    } else if (command == "threads") {
      Respond(request, {{"threads", json::array({{{"id", kThreadId}, {"name", "main"}}})}});
    } else if (command == "stackTrace") {
      StackTrace(request);
    } else if (command == "scopes") {
      Scopes(request);
    } else if (command == "variables") {
      json variables;
      if (!variables_.List(args.value("variablesReference", 0), args, variables)) {
        Fail(request, "no such variable reference (the game has gone on since)");
      } else {
        Respond(request, {{"variables", std::move(variables)}});
      }
    } else if (command == "setVariable") {
      SetVariable(request);
    } else if (command == "evaluate") {
      Evaluate(request);
    } else if (command == "exceptionInfo") {
      Respond(request, {{"exceptionId", "error"},
                        {"description", exceptionText_},
                        {"breakMode", stopOnAllErrors_ ? "always" : "unhandled"}});
    } else if (command == "pause") {
      // The stop itself comes later, at the next line event. Until now Mask may have asked for
      // count events alone, hence the refresh.
      if (!paused_) {
        pauseRequested_ = true;
        luabind::LuaState::RefreshHooks();
      }
      Respond(request);
    } else if (command == "continue") {
      Resume(request, Step::None);
    } else if (command == "next") {
      Resume(request, Step::Over);
    } else if (command == "stepIn") {
      Resume(request, Step::In);
    } else if (command == "stepOut") {
      Resume(request, Step::Out);
    } else if (command == "disconnect" || command == "terminate") {
      // The response is queued before EndSession, which closes the connection once what was sent
      // has gone out. Detach also frees a held game, so it runs on.
      Respond(request);
      Detach();
      server_->EndSession();
    } else {
      Fail(request, "unsupported request: " + command);
    }
  } catch (const json::exception& e) {
    Fail(request, std::string("bad arguments: ") + e.what());
  }
}

// Used for the setBreakpoints answer and for later events alike; the id is what lets the client
// match the two. The line is where the breakpoint sits now, which can differ from the one
// requested.
json Debugger::Describe(const Breakpoints::Breakpoint& b, const std::string& path) const {
  json out = {{"id", b.id},
              {"verified", b.verified},
              {"line", b.line},
              {"source", {{"path", path}}}};
  if (!b.message.empty()) out["message"] = b.message;
  return out;
}

void Debugger::SetBreakpoints(const json& request) {
  const json& args = request.at("arguments");
  const std::string path = SourceMap::Normal(args.at("source").at("path").get<std::string>());
  std::vector<Breakpoints::Breakpoint> list;
  for (const json& b : args.value("breakpoints", json::array())) {
    Breakpoints::Breakpoint bp;
    // Ids go on counting for as long as the debugger lives, so a breakpoint sent again gets a new
    // one and an old id is not reused.
    bp.id = nextId_++;
    bp.requested = b.at("line").get<int>();
    bp.condition = b.value("condition", "");
    bp.hitCondition = b.value("hitCondition", "");
    bp.logMessage = b.value("logMessage", "");
    list.push_back(std::move(bp));
  }
  breakpoints_.Set(path, std::move(list));
  // Done before the answer is built, so that it already reflects functions that exist. With no
  // state yet, the breakpoints are reported as Set left them.
  if (lua_State* L = Working()) FindFunctions(L);
  json out = json::array();
  for (const Breakpoints::Breakpoint& b : breakpoints_.Of(path)) out.push_back(Describe(b, path));
  Respond(request, {{"breakpoints", std::move(out)}});
  luabind::LuaState::RefreshHooks();
}

// The filter passes functions that lie in a file with breakpoints and are not known yet, going by
// path and first line, so repeated searches do not add the same function again.
void Debugger::FindFunctions(lua_State* L) {
  FunctionFinder finder(sources_, [this](const std::string& path, int first) {
    return breakpoints_.Has(path) && !breakpoints_.Knows(path, first);
  });
  for (const FunctionFinder::Found& f : finder.Find(L))
    Announce(f.path, breakpoints_.AddFunction(f.path, f.first, f.last, f.lines));
  for (const auto& [path, b] : breakpoints_.Searched()) Announce(path, {b});
}

void Debugger::Announce(const std::string& path,
                        const std::vector<const Breakpoints::Breakpoint*>& changed) {
  for (const Breakpoints::Breakpoint* b : changed)
    Event("breakpoint", {{"reason", "changed"}, {"breakpoint", Describe(*b, path)}});
}

// An empty result is remembered too, so a chunk outside the project is looked up once. OnHook
// keeps the returned reference across Stop, where StackTrace may add entries; that works because
// an unordered_map does not move its elements when it grows.
const std::string& Debugger::PathOf(const char* source) {
  auto it = paths_.find(source);
  if (it == paths_.end()) it = paths_.emplace(source, sources_.PathOf(source)).first;
  return it->second;
}

// Needs the "S" fields of `ar` filled in. It is called for line events in a file with breakpoints,
// so the check for a known function comes before the costly work.
void Debugger::NoteFunction(lua_State* L, lua_Debug* ar, const std::string& path) {
  if (breakpoints_.Knows(path, ar->linedefined)) return;
  lua_checkstack(L, 4);
  lua_getinfo(L, "f", ar);
  lua_Debug info;
  // The function is pushed twice: ">S" pops the copy, and the other is left on top for Lines.
  lua_pushvalue(L, -1);
  lua_getinfo(L, ">S", &info);
  const std::vector<int> lines = FunctionFinder::Lines(L, info);
  Announce(path, breakpoints_.AddFunction(path, ar->linedefined, ar->lastlinedefined, lines));
  // A new chunk of the file runs: once it is done, the functions it made are found.
  if (ar->what[0] == 'm') findPending_ = true;
}

// Line events are tried in a fixed order, pause, then breakpoint, then step, with at most one stop
// for each event. While paused it returns at once, because code run by Evaluate also triggers
// hooks and would otherwise start a stop within the stop.
void Debugger::OnHook(lua_State* L, lua_Debug* ar) {
  if (paused_) return;
  if (ar->event == LUA_HOOKCOUNT) {
    if (server_->HasIncoming()) {
      // Set around Poll so that handlers work on the running thread and Poll puts off its function
      // search until no script call is under way.
      current_ = L;
      Poll();
      current_ = nullptr;
    }
    return;
  }
  if (ar->event != LUA_HOOKLINE || !server_->attached()) return;
  current_ = L;
  if (pauseRequested_) {
    pauseRequested_ = false;
    step_ = Step::None;
    Stop(L, "pause", "");
    current_ = nullptr;
    return;
  }
  // A line event brings just the current line, so the source has to be asked for.
  if (!breakpoints_.empty() && lua_getinfo(L, "S", ar) != 0) {
    const std::string& path = PathOf(ar->source);
    if (!path.empty() && breakpoints_.Has(path)) {
      NoteFunction(L, ar, path);
      if (Breakpoints::Breakpoint* b = breakpoints_.At(path, ar->currentline); b && Hit(L, *b)) {
        step_ = Step::None;
        Stop(L, "breakpoint", "", json::array({b->id}));
        current_ = nullptr;
        return;
      }
    }
  }
  // Also reached when a breakpoint on this line did not stop, so a step can still end on a line
  // with a log point or a false condition.
  if (step_ != Step::None && StepDone(L)) {
    step_ = Step::None;
    Stop(L, "step", "");
  }
  current_ = nullptr;
}

void Debugger::OnError(lua_State* L, bool caught) {
  if (paused_ || !server_->attached()) return;
  // With "all" set, both kinds of error stop; with "uncaught" alone, an error that a pcall will
  // catch passes by.
  if (!stopOnAllErrors_ && !(stopOnUncaughtErrors_ && !caught)) return;
  current_ = L;
  step_ = Step::None;
  Stop(L, "exception", ErrorText(L));
  current_ = nullptr;
}

// The condition is tested first, and a false one does not count as a hit. With condition "i > 3"
// and hit condition "2", a loop from i = 1 counts its first hit at 4 and stops at 5. A condition
// that fails to run is reported and stops the game.
bool Debugger::Hit(lua_State* L, Breakpoints::Breakpoint& b) {
  if (!b.condition.empty()) {
    std::string error;
    if (!EvaluateInFrame(L, {L, 0}, b.condition, error)) {
      Output("stderr", "breakpoint condition `" + b.condition + "`: " + error + "\n");
      return true;
    }
    const bool holds = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    if (!holds) return false;
  }
  ++b.hits;
  if (!b.hitCondition.empty() && !HitCountReached(b.hitCondition, b.hits)) return false;
  if (b.logMessage.empty()) return true;
  // A log point writes its message, each {expression} replaced by its value, and goes on.
  std::string text;
  const std::string& m = b.logMessage;
  for (std::size_t i = 0; i < m.size(); ++i) {
    // In "x={x}" the brace at 2 finds its end at 4, the expression is the one character between,
    // and the scan goes on after 4. A brace with no end is copied as text.
    const std::size_t close = m[i] == '{' ? m.find('}', i) : std::string::npos;
    if (close == std::string::npos) {
      text += m[i];
      continue;
    }
    std::string error;
    if (EvaluateInFrame(L, {L, 0}, m.substr(i + 1, close - i - 1), error)) {
      // Read before tostring replaces the value, as the fallback when that call fails. The pcall
      // leaves one result or one error message, so a single pop balances both.
      const char* value = luaL_typename(L, -1);
      lua_getglobal(L, "tostring");
      lua_insert(L, -2);
      text += lua_pcall(L, 1, 1, 0) == 0 && lua_isstring(L, -1) ? lua_tostring(L, -1) : value;
      lua_pop(L, 1);
    } else {
      text += "{" + error + "}";
    }
    i = close;
  }
  Output("console", text + "\n");
  return false;
}

void Debugger::ReleaseStepThread() {
  if (stepThread_ != LUA_NOREF) {
    // If the state has closed, its registry went with it and there is nothing to release. Clearing
    // the fields makes a second call harmless.
    if (const auto owner = stepOwner_.lock()) luaL_unref((*owner)->Raw(), LUA_REGISTRYINDEX, stepThread_);
  }
  stepThread_ = LUA_NOREF;
  stepThreadState_ = nullptr;
  stepOwner_.reset();
}

bool Debugger::StepDone(lua_State* L) {
  if (step_ == Step::In) return true;
  // A state opened since (scripts restarted) ends the step at once.
  luabind::LuaState* state = luabind::LuaState::From(L);
  const auto owner = stepOwner_.lock();
  // This check comes before stepThreadState_ is used, since that pointer means nothing once its
  // state is gone.
  if (!owner || *owner != state) return true;
  if (state->CallSerial() != stepSerial_) return true;
  // Another thread is running: lines in a coroutine that the stepped thread resumed are passed
  // over, but if the stepped thread has yielded or finished, the step ends here.
  if (L != stepThreadState_) return Left(stepThreadState_);
  const int depth = StackLevels(L);
  // For a step begun at depth 3, lines at depth 4 are passed over; Over ends at 3 or less, Out at
  // 2 or less.
  return step_ == Step::Over ? depth <= stepDepth_ : depth < stepDepth_;
}

void Debugger::Stop(lua_State* L, const std::string& reason, const std::string& text,
                    json hitIds) {
  paused_ = true;
  ReleaseStepThread();
  exceptionText_ = text;
  lua_checkstack(L, 8);
  // The frames of the thread, then, for a coroutine, those of the thread that resumed it. The
  // error handler and the functions that raised the error are left out at the top.
  frames_.clear();
  lua_State* main = luabind::LuaState::From(L)->Raw();
  for (lua_State* thread : {L, main}) {
    lua_Debug ar;
    for (int level = 0; lua_getstack(thread, level, &ar) != 0; ++level) {
      lua_getinfo(thread, "S", &ar);
      // C functions are skipped until the first Lua frame is found and kept after that. With error
      // at level 0, a script function at 1 and pcall at 2, the list holds levels 1 and 2. The real
      // level is stored because lua_getstack needs it.
      if (frames_.empty() && ar.what[0] == 'C') continue;
      frames_.push_back({thread, level});
    }
    // When the stopped thread is the main one, this keeps its frames from being listed twice.
    if (thread == main) break;
  }
  variables_.Begin(L);
  json body = {{"reason", reason}, {"threadId", kThreadId}, {"allThreadsStopped", true}};
  if (!text.empty()) {
    body["text"] = text;
    body["description"] = "Paused on error";
  }
  if (hitIds.is_array()) body["hitBreakpointIds"] = std::move(hitIds);
  Event("stopped", std::move(body));
  // Resume and Detach clear paused_ from within Poll, so a client that goes away also lets the
  // game run on. A stop request leaves the loop with the flag still set, hence the reset after it.
  while (paused_) {
    if (engine::StopRequest::Pending() != engine::StopRequest::Reason::None) break;
    server_->Wait(20ms);
    Poll();
    if (whileHeld_) whileHeld_();
  }
  paused_ = false;
  variables_.End();
  frames_.clear();
  luabind::LuaState::RefreshHooks();
}

void Debugger::StackTrace(const json& request) {
  if (!paused_) return Fail(request, "the game is running");
  const json& args = request.value("arguments", json::object());
  const std::size_t start = args.value("startFrame", 0);
  const std::size_t levels = args.value("levels", 0);
  json frames = json::array();
  // Zero levels means all frames. With 50 frames and levels 20, the client gets 20 and a total of
  // 50, and asks for the rest with startFrame 20. Ids are the index plus one, so they stay the
  // same across such pages.
  for (std::size_t i = start; i < frames_.size() && (levels == 0 || i < start + levels); ++i) {
    lua_Debug ar;
    if (lua_getstack(frames_[i].thread, frames_[i].level, &ar) == 0) break;
    lua_getinfo(frames_[i].thread, "Snl", &ar);
    // The current line is -1 for a C function, which becomes 0.
    json frame = {{"id", i + 1}, {"line", std::max(ar.currentline, 0)}, {"column", 1}};
    const std::string path = PathOf(ar.source);
    const std::string name = FrameName(frames_[i].thread, ar);
    if (ar.what[0] == 'C') {
      frame["name"] = "[C] " + name;
      frame["presentationHint"] = "subtle";
    } else {
      frame["name"] = name;
      frame["source"] = path.empty() ? json{{"name", ar.short_src}}
                                     : json{{"name", std::filesystem::path(path).filename().string()}, {"path", path}};
    }
    frames.push_back(std::move(frame));
  }
  Respond(request, {{"stackFrames", std::move(frames)}, {"totalFrames", frames_.size()}});
}

void Debugger::Scopes(const json& request) {
  if (!paused_) return Fail(request, "the game is running");
  const int id = request.at("arguments").at("frameId").get<int>();
  if (id < 1 || id > static_cast<int>(frames_.size())) return Fail(request, "no such frame");
  const FrameRef frame = frames_[id - 1];
  json scopes = json::array();
  scopes.push_back({{"name", "Locals"},
                    {"presentationHint", "locals"},
                    {"variablesReference", variables_.ScopeReference(Variables::Scope::Locals, frame)},
                    {"expensive", false}});
  scopes.push_back({{"name", "Upvalues"},
                    {"variablesReference", variables_.ScopeReference(Variables::Scope::Upvalues, frame)},
                    {"expensive", false}});
  scopes.push_back({{"name", "Globals"},
                    {"variablesReference", variables_.ScopeReference(Variables::Scope::Globals, frame)},
                    {"expensive", true}});
  Respond(request, {{"scopes", std::move(scopes)}});
}

void Debugger::Evaluate(const json& request) {
  if (!paused_) return Fail(request, "the game is running: pause it to evaluate");
  const json& args = request.at("arguments");
  const int id = args.value("frameId", 1);
  if (id < 1 || id > static_cast<int>(frames_.size())) return Fail(request, "no such frame");
  // The result lands on the stopped thread even when the frame belongs to another one. That is the
  // thread given to variables_.Begin, so Describe(-1) finds the value on its top.
  lua_State* L = current_;
  std::string error;
  if (!EvaluateInFrame(L, frames_[id - 1], args.at("expression").get<std::string>(), error))
    return Fail(request, error);
  json v = variables_.Describe(-1);
  lua_pop(L, 1);
  json body = {{"result", v["value"]}, {"type", v["type"]},
               {"variablesReference", v["variablesReference"]}};
  if (v.contains("indexedVariables")) body["indexedVariables"] = v["indexedVariables"];
  if (v.contains("namedVariables")) body["namedVariables"] = v["namedVariables"];
  Respond(request, std::move(body));
}

void Debugger::SetVariable(const json& request) {
  if (!paused_) return Fail(request, "the game is running");
  const json& args = request.at("arguments");
  lua_State* L = current_;
  std::string error;
  // The new value is an expression, evaluated in the top frame whichever scope the variable
  // belongs to. Its result stays on top of L for variables_.Set.
  if (!EvaluateInFrame(L, frames_.front(), args.at("value").get<std::string>(), error))
    return Fail(request, error);
  json variable;
  if (!variables_.Set(args.at("variablesReference").get<int>(),
                      args.at("name").get<std::string>(), variable, error))
    return Fail(request, error);
  Respond(request, {{"value", variable["value"]},
                    {"type", variable["type"]},
                    {"variablesReference", variable["variablesReference"]}});
}

void Debugger::Resume(const json& request, Step step) {
  if (!paused_) {
    Respond(request, {{"allThreadsContinued", true}});
    return;
  }
  step_ = step;
  if (step != Step::None && !frames_.empty()) {
    lua_State* L = current_;
    const FrameRef top = frames_.front();
    ReleaseStepThread();
    // A thread can push just itself, so it is moved over to L to be referenced. The reference
    // keeps a coroutine from being collected while StepDone still uses the plain pointer.
    lua_pushthread(top.thread);
    lua_xmove(top.thread, L, 1);
    stepThread_ = luaL_ref(L, LUA_REGISTRYINDEX);
    stepThreadState_ = top.thread;
    stepOwner_ = luabind::LuaState::From(L)->handle();
    // Levels skipped above the top frame are taken off: 5 levels with the top frame at level 1
    // give 4, the depth at which that function runs its own lines.
    stepDepth_ = StackLevels(top.thread) - top.level;
    stepSerial_ = luabind::LuaState::From(L)->CallSerial();
  }
  paused_ = false;
  Respond(request, {{"allThreadsContinued", true}});
}

// Undoes what the client set up and releases a held Stop. With the hook removed, Poll adds it
// again when the next message arrives.
void Debugger::Detach() {
  breakpoints_.Clear();
  step_ = Step::None;
  ReleaseStepThread();
  pauseRequested_ = false;
  stopOnAllErrors_ = false;
  stopOnUncaughtErrors_ = false;
  paused_ = false;
  if (hooked_) luabind::LuaState::RemoveHook(this);
  hooked_ = false;
}

}  // namespace devtools
