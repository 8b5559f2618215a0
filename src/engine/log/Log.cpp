/*
 * A line is counted by type, given to the sink under a lock and then, on the main thread, passed
 * to the handlers. All state sits in one function-local static, so logging also works while other
 * globals are being constructed. The handler list has no lock, so handlers must be added and
 * removed on the main thread.
 */
#include "engine/log/Log.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct HandlerEntry {
  int id;
  Log::Handler handler;
};

struct LogState {
  std::mutex sinkMutex;
  Log::Sink sink;
  std::vector<HandlerEntry> handlers;  // main thread only
  int nextHandlerId = 1;
  bool inHandlers = false;  // main thread only
  std::atomic<std::thread::id> mainThread{};
  std::array<std::atomic<std::uint64_t>, 5> counts{};
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::WriteStderr(LogType type, std::string_view message, std::string_view stackTrace) {
  std::string line;
  // The 16 covers "[exception] " (12), " | " (3) and the final line break (1); escaped line breaks
  // can still make the string grow.
  line.reserve(message.size() + stackTrace.size() + 16);
  line += '[';
  line += Log::TypeName(type);
  line += "] ";
  auto append = [&line](std::string_view text) {
    for (char c : text) {
      if (c == '\n') {
        line += "\\n";
      } else if (c != '\r') {
        line += c;
      }
    }
  };
  append(message);
  if (!stackTrace.empty()) {
    line += " | ";
    append(stackTrace);
  }
  line += '\n';
  // One call for the whole line keeps lines from different threads from mixing.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void Log::Info(std::string_view message) {
  Write(LogType::Info, message);
}
void Log::Warning(std::string_view message) {
  Write(LogType::Warning, message);
}
void Log::Error(std::string_view message) {
  Write(LogType::Error, message);
}
void Log::Assertion(std::string_view message) {
  Write(LogType::Assert, message);
}
void Log::Exception(std::string_view message) {
  Write(LogType::Exception, message);
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
  LogState& s = State();
  const auto index = static_cast<std::size_t>(type);
  // A value outside the enum is not counted but is still written, under the name "log".
  if (index < s.counts.size()) s.counts[index].fetch_add(1, std::memory_order_relaxed);
  {
    // The sink runs with this mutex held, so it must not log or call SetSink itself: the mutex
    // isn't recursive.
    std::lock_guard lock(s.sinkMutex);
    if (s.sink) {
      s.sink(type, message, stackTrace);
    } else {
      WriteStderr(type, message, stackTrace);
    }
  }
  // The thread test comes first because the other two fields may be read on the main thread only.
  if (!IsMainThread() || s.inHandlers || s.handlers.empty()) return;
  s.inHandlers = true;
  // Copy so a handler may add or remove handlers while running.
  const std::vector<HandlerEntry> handlers = s.handlers;
  // Going through the copy, a handler removed during this loop still gets the current line, and
  // one added gets the next.
  for (const HandlerEntry& entry : handlers) entry.handler(message, stackTrace, type);
  s.inHandlers = false;
}

int Log::AddHandler(Handler handler) {
  LogState& s = State();
  const int id = s.nextHandlerId++;
  s.handlers.push_back({id, std::move(handler)});
  return id;
}

void Log::RemoveHandler(int id) {
  auto& handlers = State().handlers;
  std::erase_if(handlers, [id](const HandlerEntry& e) { return e.id == id; });
}

void Log::SetMainThread() {
  State().mainThread.store(std::this_thread::get_id());
}

bool Log::IsMainThread() {
  LogState& s = State();
  std::thread::id expected{};
  const std::thread::id self = std::this_thread::get_id();
  // The first thread to ask becomes the main thread unless one was set.
  if (s.mainThread.compare_exchange_strong(expected, self)) return true;
  // The failed exchange has stored the main thread's id in expected.
  return expected == self;
}

Log::Sink Log::SetSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.sinkMutex);
  Sink previous = std::move(s.sink);
  s.sink = std::move(sink);
  return previous;
}

std::uint64_t Log::Count(LogType type) {
  const auto index = static_cast<std::size_t>(type);
  auto& counts = State().counts;
  return index < counts.size() ? counts[index].load(std::memory_order_relaxed) : 0;
}

const char* Log::TypeName(LogType type) {
  switch (type) {
    case LogType::Error:
      return "error";
    case LogType::Assert:
      return "assert";
    case LogType::Warning:
      return "warning";
    case LogType::Info:
      return "info";
    case LogType::Exception:
      return "exception";
  }
  return "log";
}

}  // namespace engine
