#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace devtools {

// Writes the Trace Event Format (the JSON object form) as events come, so a long run keeps
// nothing in memory: slices begun and ended on the main thread's track, and counters.
class TraceEventWriter {
 public:
  // Null, with the reason in `error`, when the file cannot be made.
  static std::unique_ptr<TraceEventWriter> Open(const std::string& path, std::string& error);
  ~TraceEventWriter();
  TraceEventWriter(const TraceEventWriter&) = delete;
  TraceEventWriter& operator=(const TraceEventWriter&) = delete;

  // `phase` is 'B' or 'E'; `ts` in microseconds.
  void Slice(char phase, std::string_view name, std::string_view category, double ts);
  void Counter(std::string_view name, double ts, double value);
  // Ends the document and closes the file; false (with the reason) when the writes failed.
  bool Close(std::string& error);

 private:
  explicit TraceEventWriter(std::FILE* file) : file_(file) {}
  void Separator();

  std::FILE* file_;
  std::string path_;
  bool first_ = true;
};

}  // namespace devtools
