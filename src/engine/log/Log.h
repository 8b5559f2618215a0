#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Type numbers are part of the script interface (`OnEngineLog`).
enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Info = 3, Exception = 4 };

// Process-wide log. Every line goes to the sink (stderr by default, from any thread); lines
// written on the main thread are also passed to the handlers, one line at a time: a line logged
// by a handler while handlers run reaches the sink but not the handlers again.
class Log {
 public:
  using Handler =
      std::function<void(std::string_view message, std::string_view stackTrace, LogType type)>;
  using Sink =
      std::function<void(LogType type, std::string_view message, std::string_view stackTrace)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Assertion(std::string_view message);
  static void Exception(std::string_view message);
  static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});
  // A boolean as log lines write it: "True" or "False".
  static const char* Flag(bool value) { return value ? "True" : "False"; }

  // Handlers run on the main thread only, in the order they were added.
  static int AddHandler(Handler handler);
  static void RemoveHandler(int id);

  // The thread that calls this becomes the main thread (the first thread to log otherwise).
  static void SetMainThread();
  static bool IsMainThread();

  // Replaces the sink; an empty sink restores stderr. Returns the previous sink.
  static Sink SetSink(Sink sink);
  // What the stderr sink writes: one line per message, embedded line breaks written as "\n".
  static void WriteStderr(LogType type, std::string_view message, std::string_view stackTrace);

  // Counts of lines of each type since start (any thread).
  static std::uint64_t Count(LogType type);

  static const char* TypeName(LogType type);
};

}  // namespace engine
