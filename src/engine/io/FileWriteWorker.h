#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// One background thread writing whole files, one at a time in submission order. Each file is
// written to a temporary file beside it and renamed over it, so a crash never leaves a
// half-written file in place (a batched write: until the next write that is flushed at once,
// a power loss may). Results are handed back on the main thread by DeliverCompleted,
// which the engine calls once per frame. The thread starts with the first submission; destroying
// the worker finishes every submitted write first.
class FileWriteWorker {
 public:
  struct Result {
    bool ok = false;
    std::string error;  // the reason, when not ok
  };
  using Done = std::function<void(const Result&)>;
  // When a write is flushed to disk.
  enum class Flush {
    Now,      // before it is renamed into place and reported
    Batched,  // later: renamed into place unflushed; the next `Now` write first flushes every
              // batched write before it and fails, unwritten, when one of them can't be flushed
  };

  FileWriteWorker();
  ~FileWriteWorker();
  FileWriteWorker(const FileWriteWorker&) = delete;
  FileWriteWorker& operator=(const FileWriteWorker&) = delete;

  // Queues the write; `done` (may be empty) runs on the main thread once it has finished.
  void Submit(std::string path, std::vector<std::uint8_t> bytes, Done done,
              Flush flush = Flush::Now);
  // Runs the handlers of the writes finished since the last call, in submission order.
  void DeliverCompleted();

  // The write itself: temporary file, flush to disk, rename over `path`. The file keeps the mode
  // of the file it replaces.
  static Result WriteWhole(const std::string& path, std::span<const std::uint8_t> bytes);
  // Whether `fileName` is one of WriteWhole's temporary files ("<name>.<pid>-<n>.tmp"), which a
  // process killed during a write leaves behind.
  static bool IsTemporaryName(std::string_view fileName);

 private:
  struct Job {
    std::string path;
    std::vector<std::uint8_t> bytes;
    Done done;
    Flush flush = Flush::Now;
  };
  struct Unflushed {
    std::string path;
    int fd = -1;
  };
  struct Finished {
    Result result;
    Done done;
  };

  void Run();
  Result Write(const Job& job);
  // Flushes and closes the batched writes; the first failure, or empty.
  std::string FlushBatched();
  // The write itself; with `keep`, it is renamed into place unflushed and stays open in *keep.
  static Result WriteFile(const std::string& path, std::span<const std::uint8_t> bytes, int* keep);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<Finished> finished_;
  bool stopping_ = false;
  std::vector<Unflushed> unflushed_;  // the worker thread's own
  std::thread thread_;                // started by the first Submit
};

}  // namespace engine
