// Compiled on its own (not in a batch with the tests that include <netinet/tcp.h>): the kernel's
// own tcp_info, with its byte counters, is in <linux/tcp.h>.
#include "SocketProbe.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <filesystem>
#include <string>

namespace nettest {

std::optional<SocketProbe> ProbeConnectionTo(int port) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    const int fd = std::stoi(entry.path().filename().string());
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        peer.sin_family != AF_INET || ntohs(peer.sin_port) != port ||
        peer.sin_addr.s_addr != htonl(INADDR_LOOPBACK)) {
      continue;
    }
    tcp_info info{};
    socklen_t size = sizeof info;
    SocketProbe probe;
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
        ioctl(fd, SIOCINQ, &probe.unread) != 0) {
      return std::nullopt;
    }
    probe.received = info.tcpi_bytes_received;
    return probe;
  }
  return std::nullopt;
}

}  // namespace nettest
