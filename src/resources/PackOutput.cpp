/*
 * Writes a set of files into an output folder in two phases, so that most failures happen before
 * the old files are touched. Stage and StageExisting put files under a staging folder inside the
 * output, which Open creates on first use, and note their names. Commit flushes them to disk and
 * renames them into place one by one. Check only reads, and is meant to come before staging. The
 * destructor removes the staging folder whether or not a commit took place.
 */
#include "resources/PackOutput.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <set>
#include <system_error>


namespace resources {
namespace {

namespace fs = std::filesystem;

// The id of the building process follows the prefix, which is how a later build tells whether the
// owner still runs.
constexpr std::string_view kStagingPrefix = ".pack-build-";

// Removes the staging folders of builds whose process is gone (killed part-way).
void RemoveAbandonedStaging(const fs::path& folder) {
  // Collected first and removed after the loop, so that the folder does not change while it is
  // being iterated.
  std::vector<fs::path> abandoned;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(kStagingPrefix)) continue;
    const std::string_view digits = std::string_view(name).substr(kStagingPrefix.size());
    pid_t pid = 0;
    const auto [rest, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // Signal 0 only asks whether the process exists. The whole suffix must be a number, so "12x"
    // is left alone, and it must be above 0 because kill treats 0 and negative values as groups.
    // Only ESRCH means gone; a process that may not be signalled gives EPERM and keeps its folder.
    if (err == std::errc() && rest == digits.data() + digits.size() && pid > 0 &&
        ::kill(pid, 0) != 0 && errno == ESRCH)
      abandoned.push_back(it->path());
  }
  for (const fs::path& path : abandoned) fs::remove_all(path, ec);
}

// Looks at the link itself, so a dangling link counts as existing.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

PackOutput::PackOutput(fs::path folder) : folder_(std::move(folder)) {}

PackOutput::~PackOutput() {
  std::error_code ec;
  // Has to precede the removal of the output folder, which succeeds only on an empty one.
  if (!staging_.empty()) fs::remove_all(staging_, ec);
  if (madeFolder_ && !committed_) fs::remove(folder_, ec);  // only while it is empty
}

std::string PackOutput::Check(const std::vector<std::string>& names) const {
  std::error_code ec;
  if (Exists(folder_) && !fs::is_directory(folder_, ec))
    return folder_.string() + " is not a folder";
  const std::set<std::string> all(names.begin(), names.end());
  for (const std::string& name : names) {
    // Visits every parent of the name: "a/b/c" gives "a" and "a/b". With "a" also in the list, "a"
    // would have to be both a file and a folder.
    for (std::size_t slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
      const std::string parent = name.substr(0, slash);
      if (all.contains(parent))
        return parent + " and " + name + " cannot both be written: " + parent +
               " would be a file and a folder";
      const fs::path there = folder_ / parent;
      if (Exists(there) && !fs::is_directory(there, ec))
        return there.string() + " is a file where " + name + " needs a folder";
    }
    const fs::path there = folder_ / name;
    if (fs::is_directory(there, ec)) return there.string() + " is a folder where " + name + " goes";
  }
  return {};
}

bool PackOutput::Open(std::string& error) {
  std::error_code ec;
  if (staging_.empty()) {
    // Must be read before the folder is created; it lets the destructor take back a folder that
    // this object made.
    madeFolder_ = !Exists(folder_);
    fs::create_directories(folder_, ec);
    if (ec) {
      error = folder_.string() + ": " + ec.message();
      return false;
    }
    RemoveAbandonedStaging(folder_);
    staging_ = folder_ / (std::string(kStagingPrefix) + std::to_string(::getpid()));
    // A leftover may carry this process's own id when the system reuses ids. The cleanup above
    // spares it, since that id is alive, so it is emptied here.
    fs::remove_all(staging_, ec);
    fs::create_directory(staging_, ec);
    if (ec) {
      error = staging_.string() + ": " + ec.message();
      staging_.clear();
      return false;
    }
  }
  return true;
}

bool PackOutput::StageExisting(const std::string& name, const fs::path& existing,
                               std::string& error) {
  if (!Open(error)) return false;
  const fs::path path = staging_ / name;
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  // A hard link costs no copying and shares the data of `existing`. Where linking fails, for
  // instance across file systems, the file is copied instead.
  if (!ec) fs::create_hard_link(existing, path, ec);
  if (ec) {
    ec.clear();
    fs::copy_file(existing, path, fs::copy_options::overwrite_existing, ec);
  }
  if (ec) {
    error = path.string() + ": " + ec.message();
    return false;
  }
  staged_.push_back(name);
  return true;
}

bool PackOutput::Stage(const std::string& name, std::span<const std::uint8_t> bytes,
                       std::string& error) {
  if (!Open(error)) return false;
  const fs::path path = staging_ / name;
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  // Written once and flushed together at the commit: the staging folder is this build's own.
  const int fd = ec ? -1 : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  // write may take only part of the bytes, so the loop goes on from `done`, and an interrupted
  // call is repeated. With empty input it does not run, and an empty file is staged.
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  const int reason = ec ? ec.value() : errno;
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (!ok) {
    error = path.string() + ": " + std::generic_category().message(reason);
    return false;
  }
  // Noted only once the file is completely written, so Commit does not meet a partial one.
  staged_.push_back(name);
  return true;
}

bool PackOutput::Commit(std::string& error) {
  // Every staged file reaches the disk before the first one is put in place.
  if (!staging_.empty()) {
    // One syncfs on the staging folder flushes its whole file system, in place of an fsync for
    // each file. Without it, a crash after the renames could leave new names on incomplete data.
    const int fd = ::open(staging_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::syncfs(fd) == 0;
    const int reason = errno;
    if (fd >= 0) ::close(fd);
    if (!synced) {
      error = staging_.string() + " could not be flushed to disk (" +
              std::generic_category().message(reason) + "); nothing is changed";
      return false;
    }
  }
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    const fs::path target = folder_ / staged_[i];
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (!ec) fs::rename(staging_ / staged_[i], target, ec);
    if (ec) {
      // A failure at the first file leaves this false, so a folder made by this object can still
      // be removed. At index 2 of 5, two files are already new and stay.
      committed_ = i > 0;
      error = target.string() + " could not be put in place (" + ec.message() + "); " +
              std::to_string(i) + " of " + std::to_string(staged_.size()) +
              " files are new, the others as they were: build again";
      return false;
    }
  }
  committed_ = true;
  return true;
}

}  // namespace resources
