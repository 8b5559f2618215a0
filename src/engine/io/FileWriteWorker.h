#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// One background thread writing whole files, one at a time in submission order. Each file is
// written to a temporary file beside it and renamed over it, so a crash never leaves a
// half-written file in place. Results are handed back on the main thread by DeliverCompleted,
// which the engine calls once per frame. The thread starts with the first submission; destroying
// the worker finishes every submitted write first.
class FileWriteWorker {
 public:
  struct Result {
    bool ok = false;
    std::string error;  // the reason, when not ok
  };
  using Done = std::function<void(const Result&)>;

  FileWriteWorker();
  ~FileWriteWorker();
  FileWriteWorker(const FileWriteWorker&) = delete;
  FileWriteWorker& operator=(const FileWriteWorker&) = delete;

  // Queues the write; `done` (may be empty) runs on the main thread once it has finished.
  void Submit(std::string path, std::vector<std::uint8_t> bytes, Done done);
  // Runs the handlers of the writes finished since the last call, in submission order.
  void DeliverCompleted();

  // The write itself: temporary file, flush to disk, rename over `path`. The file keeps the mode
  // of the file it replaces.
  static Result WriteWhole(const std::string& path, std::span<const std::uint8_t> bytes);

 private:
  struct Job {
    std::string path;
    std::vector<std::uint8_t> bytes;
    Done done;
  };
  struct Finished {
    Result result;
    Done done;
  };

  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<Finished> finished_;
  bool stopping_ = false;
  std::thread thread_;  // started by the first Submit
};

}  // namespace engine
