#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "PollUntil.h"

namespace nettest {

// A listening socket on 127.0.0.1 that never accepts and whose accept queue is already full, so
// a connect to it stays pending: the kernel drops its handshake packets instead of refusing.
class FullBacklogListener {
 public:
  FullBacklogListener() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Backlog 0 holds one established connection; the filler takes that place.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 0) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("FullBacklogListener: cannot listen");
    }
    m_port = ntohs(address.sin_port);
    m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(m_filler, reinterpret_cast<sockaddr*>(&address), length) != 0) {
      throw std::runtime_error("FullBacklogListener: filler cannot connect");
    }
    // Wait until the filler really sits in the accept queue (a listener's tcpi_unacked is the
    // queue length), so the next handshake is dropped for certain.
    if (!testsupport::WaitUntil([this] { return QueueLength() >= 1; }, std::chrono::seconds(2))) {
      throw std::runtime_error("FullBacklogListener: queue never filled");
    }
  }
  ~FullBacklogListener() {
    ::close(m_filler);
    ::close(m_listener);
  }
  FullBacklogListener(const FullBacklogListener&) = delete;
  FullBacklogListener& operator=(const FullBacklogListener&) = delete;

  int Port() const { return m_port; }

 private:
  unsigned QueueLength() const {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(m_listener, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return 0;
    return info.tcpi_unacked;
  }

  int m_listener = -1;
  int m_filler = -1;
  int m_port = 0;
};

}  // namespace nettest
