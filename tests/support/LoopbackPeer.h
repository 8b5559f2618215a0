#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

using namespace std::chrono_literals;

// Header-only so that every test suite can use it.
// A TCP server on a loopback address and an ephemeral port, run on its own thread for as long as
// it lives. It records every byte each client sends (clients are numbered in accept order) and,
// in echo mode, sends each byte straight back. Tests also write raw bytes and close or reset
// clients by hand.
class LoopbackPeer {
 public:
  enum class Mode { Echo, Record };

  explicit LoopbackPeer(Mode mode = Mode::Echo, const std::string& address = "127.0.0.1",
                        int receiveBufferBytes = 0);
  ~LoopbackPeer();
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  int Port() const { return m_port; }

  bool WaitForClients(std::size_t count, std::chrono::milliseconds timeout = 3s);
  bool WaitForReceived(std::size_t client, std::size_t bytes,
                       std::chrono::milliseconds timeout = 3s);
  // True once the client has closed its side (end of stream seen after all its bytes).
  bool WaitForEnd(std::size_t client, std::chrono::milliseconds timeout = 3s);
  std::vector<std::uint8_t> Received(std::size_t client) const;

  void Send(std::size_t client, std::span<const std::uint8_t> bytes);
  void CloseClient(std::size_t client);
  // Closes with a reset instead of an orderly end of stream.
  void ResetClient(std::size_t client);
  // While paused nothing is read, so the client's bytes pile up in the socket buffers.
  void SetReading(bool reading);

 private:
  struct Client {
    int fd = -1;
    std::vector<std::uint8_t> received;
    bool ended = false;
  };

  void Run();
  void Wake();
  template <typename Pred>
  bool WaitFor(std::chrono::milliseconds timeout, Pred pred);

  const Mode m_mode;
  int m_listener = -1;
  int m_wake = -1;  // eventfd: rouses the thread to stop or to re-read the settings
  int m_port = 0;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<Client> m_clients;
  bool m_reading = true;
  bool m_stop = false;
  std::thread m_thread;
};

namespace detail {

inline void Check(bool ok, const char* what) {
  if (!ok)
    throw std::runtime_error(std::string("LoopbackPeer: ") + what + ": " + std::strerror(errno));
}

}  // namespace detail

inline LoopbackPeer::LoopbackPeer(Mode mode, const std::string& address, int receiveBufferBytes)
    : m_mode(mode) {
  sockaddr_storage storage{};
  socklen_t length = 0;
  const bool v6 = address.find(':') != std::string::npos;
  if (v6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
    a->sin6_family = AF_INET6;
    detail::Check(inet_pton(AF_INET6, address.c_str(), &a->sin6_addr) == 1, "address");
    length = sizeof(sockaddr_in6);
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(&storage);
    a->sin_family = AF_INET;
    detail::Check(inet_pton(AF_INET, address.c_str(), &a->sin_addr) == 1, "address");
    length = sizeof(sockaddr_in);
  }
  m_listener = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  detail::Check(m_listener >= 0, "socket");
  const int on = 1;
  setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // Accepted sockets inherit it.
  if (receiveBufferBytes > 0) {
    setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
  }
  detail::Check(::bind(m_listener, reinterpret_cast<sockaddr*>(&storage), length) == 0, "bind");
  detail::Check(::listen(m_listener, 64) == 0, "listen");
  length = sizeof storage;
  detail::Check(getsockname(m_listener, reinterpret_cast<sockaddr*>(&storage), &length) == 0,
                "name");
  m_port = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                    : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
  m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  detail::Check(m_wake >= 0, "eventfd");
  m_thread = std::thread([this] { Run(); });
}

inline LoopbackPeer::~LoopbackPeer() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  Wake();
  m_thread.join();
  for (const Client& c : m_clients) {
    if (c.fd >= 0) ::close(c.fd);
  }
  ::close(m_listener);
  ::close(m_wake);
}

inline void LoopbackPeer::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
}

inline void LoopbackPeer::Run() {
  std::vector<pollfd> fds;
  std::vector<std::size_t> owners;
  std::array<std::uint8_t, 65536> chunk{};
  for (;;) {
    fds.assign({pollfd{m_wake, POLLIN, 0}, pollfd{m_listener, POLLIN, 0}});
    owners.clear();
    {
      std::lock_guard lock(m_mutex);
      if (m_stop) return;
      for (std::size_t i = 0; i < m_clients.size(); ++i) {
        if (m_reading && m_clients[i].fd >= 0 && !m_clients[i].ended) {
          fds.push_back(pollfd{m_clients[i].fd, POLLIN, 0});
          owners.push_back(i);
        }
      }
    }
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t n = ::read(m_wake, &count, sizeof count);
    }
    if (fds[1].revents & POLLIN) {
      const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        std::lock_guard lock(m_mutex);
        m_clients.push_back(Client{fd, {}, false});
      }
    }
    for (std::size_t k = 2; k < fds.size(); ++k) {
      if (!fds[k].revents) continue;
      const ssize_t n = ::recv(fds[k].fd, chunk.data(), chunk.size(), 0);
      if (n > 0 && m_mode == Mode::Echo) {
        for (ssize_t sent = 0; sent < n;) {
          const ssize_t w =
              ::send(fds[k].fd, chunk.data() + sent, std::size_t(n - sent), MSG_NOSIGNAL);
          if (w <= 0) break;
          sent += w;
        }
      }
      std::lock_guard lock(m_mutex);
      Client& c = m_clients[owners[k - 2]];
      if (n > 0) {
        c.received.insert(c.received.end(), chunk.begin(), chunk.begin() + n);
      } else {
        c.ended = true;
      }
    }
    m_changed.notify_all();
  }
}

template <typename Pred>
inline bool LoopbackPeer::WaitFor(std::chrono::milliseconds timeout, Pred pred) {
  std::unique_lock lock(m_mutex);
  return m_changed.wait_for(lock, timeout, pred);
}

inline bool LoopbackPeer::WaitForClients(std::size_t count, std::chrono::milliseconds timeout) {
  return WaitFor(timeout, [&] { return m_clients.size() >= count; });
}

inline bool LoopbackPeer::WaitForReceived(std::size_t client, std::size_t bytes,
                                          std::chrono::milliseconds timeout) {
  return WaitFor(timeout, [&] {
    return client < m_clients.size() && m_clients[client].received.size() >= bytes;
  });
}

inline bool LoopbackPeer::WaitForEnd(std::size_t client, std::chrono::milliseconds timeout) {
  return WaitFor(timeout, [&] { return client < m_clients.size() && m_clients[client].ended; });
}

inline std::vector<std::uint8_t> LoopbackPeer::Received(std::size_t client) const {
  std::lock_guard lock(m_mutex);
  return client < m_clients.size() ? m_clients[client].received : std::vector<std::uint8_t>{};
}

inline void LoopbackPeer::Send(std::size_t client, std::span<const std::uint8_t> bytes) {
  int fd = -1;
  {
    std::lock_guard lock(m_mutex);
    fd = m_clients.at(client).fd;
  }
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t w = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    detail::Check(w > 0, "send");
    sent += std::size_t(w);
  }
}

inline void LoopbackPeer::CloseClient(std::size_t client) {
  std::lock_guard lock(m_mutex);
  // An orderly end of stream; the descriptor itself goes with the peer.
  ::shutdown(m_clients.at(client).fd, SHUT_RDWR);
}

inline void LoopbackPeer::ResetClient(std::size_t client) {
  std::lock_guard lock(m_mutex);
  Client& c = m_clients.at(client);
  const linger abort{1, 0};
  setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  // The reset goes out when the last reference drops; the thread's poll may hold one, so wake it.
  ::close(c.fd);
  c.fd = -1;
  c.ended = true;
  Wake();
}

inline void LoopbackPeer::SetReading(bool reading) {
  {
    std::lock_guard lock(m_mutex);
    m_reading = reading;
  }
  Wake();
}

}  // namespace nettest
