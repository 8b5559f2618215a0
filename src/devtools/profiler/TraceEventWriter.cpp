/*
 * Streams trace events to a file as JSON text, one per line. Open writes the document's head and a
 * first event naming the thread; Slice and Counter append to the array, and Close writes the tail.
 * Without Close the destructor still releases the file but leaves the document unterminated.
 */
#include "devtools/profiler/TraceEventWriter.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace devtools {
namespace {

// Returns the text as a JSON string, quotes and escapes included. Invalid UTF-8 is replaced, where
// the library's default would throw.
std::string Quoted(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', false,
                                                nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::unique_ptr<TraceEventWriter> TraceEventWriter::Open(const std::string& path,
                                                         std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<TraceEventWriter> writer(new TraceEventWriter(file));
  writer->path_ = path;
  std::fputs("{\"displayTimeUnit\":\"ms\",\"traceEvents\":[\n", file);
  std::fputs(
      "{\"name\":\"thread_name\",\"ph\":\"M\",\"pid\":1,\"tid\":1,\"args\":{\"name\":\"main\"}}",
      file);
  // The thread's name is already in the array, so the next event needs a comma before it.
  writer->first_ = false;
  return writer;
}

TraceEventWriter::~TraceEventWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

void TraceEventWriter::Separator() {
  if (!first_) std::fputs(",\n", file_);
  first_ = false;
}

void TraceEventWriter::Slice(char phase, std::string_view name, std::string_view category,
                             double ts) {
  Separator();
  std::fprintf(file_, "{\"name\":%s,\"cat\":%s,\"ph\":\"%c\",\"ts\":%.3f,\"pid\":1,\"tid\":1}",
               Quoted(name).c_str(), Quoted(category).c_str(), phase, ts);
}

void TraceEventWriter::Counter(std::string_view name, double ts, double value) {
  Separator();
  std::fprintf(file_,
               "{\"name\":%s,\"ph\":\"C\",\"ts\":%.3f,\"pid\":1,\"tid\":1,\"args\":{\"value\":%.6g}}",
               Quoted(name).c_str(), ts, value);
}

bool TraceEventWriter::Close(std::string& error) {
  std::fputs("\n]}\n", file_);
  const bool failed = std::ferror(file_) != 0;
  // Closing flushes buffered output and can itself fail, so both results count. The pointer is
  // then cleared to keep the destructor from closing the file twice.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed || !closed) {
    error = path_ + ": write failed";
    return false;
  }
  return true;
}

}  // namespace devtools
