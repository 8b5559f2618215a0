#include "engine/resources/PackFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "engine/resources/PackCipher.h"

namespace engine {
namespace {

constexpr std::size_t kCipherBlockBytes = 16;

// Opening a FIFO or a device can block or act on the device: only regular files are opened,
// and without waiting, in case the path changes between the two checks. The descriptor, or -1
// with the reason in `error`; `st` describes the open file.
int OpenRegular(const std::string& path, struct stat& st, std::string& error) {
  if (::stat(path.c_str(), &st) != 0) {
    error = std::strerror(errno);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "not a regular file";
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISREG(st.st_mode) ? std::strerror(errno) : "not a regular file";
    ::close(fd);
    return -1;
  }
  return fd;
}

// Fills `out` from `offset`; false with the reason when the file ends first or can't be read.
bool ReadAt(int fd, std::uint64_t offset, std::vector<std::uint8_t>& out, std::string& error) {
  std::size_t got = 0;
  while (got < out.size()) {
    const ssize_t n =
        ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? std::strerror(errno) : "the file shrank while it was read";
      return false;
    }
    got += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool PackFile::Read(const std::string& path, std::string_view key, std::vector<std::uint8_t>& out,
                    std::string& error) {
  std::uint64_t size = 0;
  return ReadEnd(path, key, std::numeric_limits<std::size_t>::max(), out, size, error);
}

bool PackFile::ReadEnd(const std::string& path, std::string_view key, std::size_t maxBytes,
                       std::vector<std::uint8_t>& out, std::uint64_t& plainSize,
                       std::string& error) {
  out.clear();
  struct stat st {};
  const int fd = OpenRegular(path, st, error);
  if (fd < 0) return false;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size == 0 || size % kCipherBlockBytes != 0) {
    ::close(fd);
    error = "does not decrypt: the pack is " + std::to_string(size) +
            " bytes long, not a whole number of cipher blocks";
    return false;
  }
  const std::uint64_t length =
      std::min<std::uint64_t>(size, maxBytes / kCipherBlockBytes * kCipherBlockBytes);
  out.resize(static_cast<std::size_t>(length));
  const bool ok = ReadAt(fd, size - length, out, error);
  ::close(fd);
  if (!ok) {
    out.clear();
    return false;
  }
  std::string reason;
  if (!PackCipher::Decrypt(out, key, reason)) {
    error = "does not decrypt: " + reason;
    return false;
  }
  plainSize = size - (length - out.size());
  return true;
}

}  // namespace engine
