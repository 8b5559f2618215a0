/*
 * Submitted writes go through a queue to the worker thread, and their results come back through a
 * second list that DeliverCompleted empties. One mutex guards both lists and the stop flag, and it
 * is released while a file is written, so Submit does not wait for the disk. The list of unflushed
 * files needs no lock because only the worker thread touches it. Queued and direct writes both end
 * in WriteFile, which fills a temporary file and renames it last.
 */
#include "engine/io/FileWriteWorker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <exception>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {
namespace {

std::string Reason(int error) {
  return std::generic_category().message(error);
}

// A name beside the target that no other write of this process uses.
std::string TemporaryPath(const std::string& path) {
  // Atomic because WriteWhole can run on other threads beside the worker. In process 120 the first
  // write of a/b goes to a/b.120-0.tmp, in the target's own directory because rename can't cross
  // file systems.
  static std::atomic<std::uint64_t> counter{0};
  return path + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  // A write may take fewer bytes than asked: if 4 of 10 are taken, the next call gets the other 6.
  // On failure errno is left for the caller.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

FileWriteWorker::FileWriteWorker() = default;

FileWriteWorker::~FileWriteWorker() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, or the worker could test its condition, miss the change and sleep
    // through the notification.
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void FileWriteWorker::Submit(std::string path, std::vector<std::uint8_t> bytes, Done done,
                             Flush flush) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(path), std::move(bytes), std::move(done), flush});
    // Still under the lock, so that two first submissions at once can't both start a thread.
    if (!thread_.joinable()) thread_ = std::thread(&FileWriteWorker::Run, this);
  }
  wake_.notify_one();
}

void FileWriteWorker::DeliverCompleted() {
  std::vector<Finished> finished;
  {
    std::lock_guard lock(mutex_);
    // Taking the list out lets the handlers run without the lock, so one of them may call Submit.
    finished.swap(finished_);
  }
  for (Finished& f : finished) {
    if (!f.done) continue;
    try {
      f.done(f.result);
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
  }
}

void FileWriteWorker::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) {  // stopping, and every write is done
      lock.unlock();
      if (const std::string error = FlushBatched(); !error.empty()) Log::Error(error);
      return;
    }
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    Result result = Write(job);
    job.bytes = {};
    lock.lock();
    finished_.push_back({std::move(result), std::move(job.done)});
  }
}

FileWriteWorker::Result FileWriteWorker::Write(const Job& job) {
  if (job.flush == Flush::Now) {
    if (std::string error = FlushBatched(); !error.empty()) return {false, std::move(error)};
    return WriteWhole(job.path, job.bytes);
  }
  // Open files are a bounded resource: a long run of batched writes is flushed on the way.
  constexpr std::size_t kMaxUnflushed = 64;
  // The 65th batched write in a row first flushes and closes the 64 before it.
  if (unflushed_.size() >= kMaxUnflushed) {
    if (const std::string error = FlushBatched(); !error.empty()) Log::Error(error);
  }
  int fd = -1;
  Result result = WriteFile(job.path, job.bytes, &fd);
  if (result.ok) unflushed_.push_back({job.path, fd});
  return result;
}

std::string FileWriteWorker::FlushBatched() {
  std::string error;
  for (const Unflushed& file : unflushed_) {
    // Their write-back started when they were written, so these flushes mostly wait for it.
    const bool flushed = ::fsync(file.fd) == 0;
    const int reason = errno;
    // The close comes first in the condition, so it runs for each file, even after a failed flush.
    // It may change errno, which is why the flush's reason was saved above.
    if ((::close(file.fd) != 0 || !flushed) && error.empty()) {
      error = "an earlier write of " + file.path +
              " did not reach the disk: " + Reason(flushed ? errno : reason);
    }
  }
  unflushed_.clear();
  return error;
}

FileWriteWorker::Result FileWriteWorker::WriteWhole(const std::string& path,
                                                    std::span<const std::uint8_t> bytes) {
  return WriteFile(path, bytes, nullptr);
}

// For "save.dat.120-7.tmp" the part after the last remaining dot is "120-7", digits on both sides
// of the dash. ".120-7.tmp" is refused because no name precedes the dot.
bool FileWriteWorker::IsTemporaryName(std::string_view fileName) {
  if (!fileName.ends_with(".tmp")) return false;
  fileName.remove_suffix(4);
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view id = fileName.substr(dot + 1);
  const std::size_t dash = id.find('-');
  const auto digits = [](std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return dash != std::string_view::npos && digits(id.substr(0, dash)) &&
         digits(id.substr(dash + 1));
}

FileWriteWorker::Result FileWriteWorker::WriteFile(const std::string& path,
                                                   std::span<const std::uint8_t> bytes, int* keep) {
  if (path.empty()) return {false, "empty path"};
  // c_str() would end at the NUL and a different file would be written.
  if (path.find('\0') != std::string::npos) return {false, "path contains a NUL character"};
  const std::string temporary = TemporaryPath(path);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return {false, Reason(errno)};
  struct stat existing {};
  bool ok = true;
  int error = 0;
  if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    ::fchmod(fd, existing.st_mode & 07777);
  }
  // Without keep, the contents must be on disk before the rename, or a power loss could leave the
  // new name with incomplete data.
  if (!WriteAll(fd, bytes) || (keep == nullptr && ::fsync(fd) != 0)) {
    ok = false;
    error = errno;
  }
  if (keep == nullptr || !ok) {
    if (::close(fd) != 0 && ok) {
      ok = false;
      error = errno;
    }
  }
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
    if (keep != nullptr) ::close(fd);
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return {false, Reason(error)};
  }
  if (keep != nullptr) {
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);  // start the write-back, don't wait
    *keep = fd;
  }
  return {true, {}};
}

}  // namespace engine
