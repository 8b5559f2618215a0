#include "engine/resources/PackFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/resources/PackCipher.h"

namespace engine {

bool PackFile::Read(const std::string& path, std::string_view key, std::vector<std::uint8_t>& out,
                    std::string& error) {
  out.clear();
  // Opening a FIFO or a device can block or act on the device: only regular files are opened,
  // and without waiting, in case the path changes between the two checks.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "not a regular file";
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) error = std::strerror(errno);
  if (ok && !S_ISREG(st.st_mode)) {
    error = "not a regular file";
    ok = false;
  }
  if (ok) {
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (ok && got < out.size()) {
      const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? std::strerror(errno) : "the file shrank while it was read";
        ok = false;
      } else {
        got += static_cast<std::size_t>(n);
      }
    }
  }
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
  return true;
}

}  // namespace engine
