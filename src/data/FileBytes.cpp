/*
 * Moves whole files between memory and disk through POSIX descriptors. A small owner object closes
 * the descriptor on every way out, exceptions included. Errors are thrown with errno and the path
 * the caller gave, even when the temporary file was the one that failed.
 */
#include "data/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace data {
namespace {

[[noreturn]] void Fail(int err, const std::filesystem::path& path) {
  throw std::system_error(err, std::generic_category(), path.string());
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Gives up ownership, so the destructor will not close the descriptor a second time.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace

std::vector<std::uint8_t> FileBytes::Read(const std::filesystem::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) Fail(errno, path);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) Fail(errno, path);
  // Opening a directory for reading succeeds on POSIX systems, so it is refused here before its
  // size is used.
  if (S_ISDIR(st.st_mode)) Fail(EISDIR, path);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0);
  std::uint8_t buffer[64 * 1024];
  // The reported size just sets the reservation; reading goes on until read returns 0, so a file
  // that grew or reports size 0 still comes back whole.
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, path);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

bool FileBytes::IsTemporaryName(std::string_view fileName) {
  const std::size_t mark = fileName.rfind(".tmp");
  if (mark == std::string_view::npos || mark == 0) return false;
  // For "a.csv.tmp123" the mark is at 5 and the rest is "123", which passes; "a.tmp" and "a.tmpx"
  // do not.
  const std::string_view pid = fileName.substr(mark + 4);
  return !pid.empty() && pid.find_first_not_of("0123456789") == std::string_view::npos;
}

void FileBytes::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::filesystem::path temp = path;
  temp += ".tmp" + std::to_string(::getpid());
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) Fail(errno, path);
  // Takes the error by value, since unlink may overwrite errno before it is thrown.
  const auto failAndRemove = [&](int err) {
    ::unlink(temp.c_str());
    Fail(err, path);
  };
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      failAndRemove(errno);
    }
    // write may accept fewer bytes than asked, so the loop continues from the count reached.
    written += static_cast<std::size_t>(n);
  }
  // The data must be flushed before the rename, or a crash could leave the new name on incomplete
  // content.
  if (::fsync(fd.get()) != 0) failAndRemove(errno);
  if (::close(fd.release()) != 0) failAndRemove(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) failAndRemove(errno);
}

}  // namespace data
