/*
 * Runs a small TCP server whose single thread accepts clients, reads their bytes, optionally
 * echoes them and records them. The thread rebuilds its poll list from the shared client list on
 * each round, and the eventfd interrupts a poll when a setting changes. m_mutex guards the client
 * list and the flags, and every completed round notifies m_changed, on which the waiting methods
 * sleep. Clients are never removed from the list, so their numbers stay valid for the life of the
 * peer.
 */
#include "LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace nettest {
namespace {

// The error text comes from errno, so the check has to follow the failing call directly.
void Check(bool ok, const char* what) {
  if (!ok)
    throw std::runtime_error(std::string("LoopbackPeer: ") + what + ": " + std::strerror(errno));
}

}  // namespace

LoopbackPeer::LoopbackPeer(Mode mode, const std::string& address, int receiveBufferBytes)
    : m_mode(mode) {
  // The port stays zero in the cleared storage, so the system picks a free one, which getsockname
  // reports after the bind.
  sockaddr_storage storage{};
  socklen_t length = 0;
  const bool v6 = address.find(':') != std::string::npos;
  if (v6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
    a->sin6_family = AF_INET6;
    Check(inet_pton(AF_INET6, address.c_str(), &a->sin6_addr) == 1, "address");
    length = sizeof(sockaddr_in6);
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(&storage);
    a->sin_family = AF_INET;
    Check(inet_pton(AF_INET, address.c_str(), &a->sin_addr) == 1, "address");
    length = sizeof(sockaddr_in);
  }
  m_listener = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Check(m_listener >= 0, "socket");
  const int on = 1;
  setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // Accepted sockets inherit it.
  if (receiveBufferBytes > 0) {
    setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
  }
  Check(::bind(m_listener, reinterpret_cast<sockaddr*>(&storage), length) == 0, "bind");
  Check(::listen(m_listener, 64) == 0, "listen");
  // getsockname takes the room available and writes back the length used, so the full size is set
  // again first.
  length = sizeof storage;
  Check(getsockname(m_listener, reinterpret_cast<sockaddr*>(&storage), &length) == 0, "name");
  m_port = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                    : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
  m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  Check(m_wake >= 0, "eventfd");
  // The thread starts last because Run uses the listener and the eventfd at once.
  m_thread = std::thread([this] { Run(); });
}

// The stop flag is set before the wake so that the roused thread sees it. Descriptors are closed
// only after the join, when the thread can no longer be polling them.
LoopbackPeer::~LoopbackPeer() {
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

void LoopbackPeer::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
}

void LoopbackPeer::Run() {
  std::vector<pollfd> fds;
  std::vector<std::size_t> owners;
  std::array<std::uint8_t, 65536> chunk{};
  for (;;) {
    // Slots 0 and 1 are fixed, so the client polled in slot k is found at owners[k - 2].
    fds.assign({pollfd{m_wake, POLLIN, 0}, pollfd{m_listener, POLLIN, 0}});
    owners.clear();
    {
      // The lock covers only the building of the list. Holding it during poll would block the
      // tests' calls for as long as no socket is active.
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
      // Reading resets the eventfd counter; left non-zero, it would make each following poll
      // return at once.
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
        // A send may take only part of the chunk, so the loop goes on from the first unsent byte.
        // The echo is attempted before the bytes are recorded.
        for (ssize_t sent = 0; sent < n;) {
          const ssize_t w =
              ::send(fds[k].fd, chunk.data() + sent, std::size_t(n - sent), MSG_NOSIGNAL);
          if (w <= 0) break;
          sent += w;
        }
      }
      std::lock_guard lock(m_mutex);
      // The client is looked up again by index, because an accept in this round may have
      // reallocated the vector.
      Client& c = m_clients[owners[k - 2]];
      if (n > 0) {
        c.received.insert(c.received.end(), chunk.begin(), chunk.begin() + n);
      } else {
        // Both an end of stream and a receive error end up here, and the client is left out of
        // later polls.
        c.ended = true;
      }
    }
    m_changed.notify_all();
  }
}

// The predicate runs with m_mutex held, so it may read the client list but must not lock again.
// The result is false if it still fails at the timeout.
template <typename Pred>
bool LoopbackPeer::WaitFor(std::chrono::milliseconds timeout, Pred pred) {
  std::unique_lock lock(m_mutex);
  return m_changed.wait_for(lock, timeout, pred);
}

bool LoopbackPeer::WaitForClients(std::size_t count, std::chrono::milliseconds timeout) {
  return WaitFor(timeout, [&] { return m_clients.size() >= count; });
}

bool LoopbackPeer::WaitForReceived(std::size_t client, std::size_t bytes,
                                   std::chrono::milliseconds timeout) {
  return WaitFor(timeout, [&] {
    return client < m_clients.size() && m_clients[client].received.size() >= bytes;
  });
}

bool LoopbackPeer::WaitForEnd(std::size_t client, std::chrono::milliseconds timeout) {
  return WaitFor(timeout, [&] { return client < m_clients.size() && m_clients[client].ended; });
}

std::vector<std::uint8_t> LoopbackPeer::Received(std::size_t client) const {
  std::lock_guard lock(m_mutex);
  return client < m_clients.size() ? m_clients[client].received : std::vector<std::uint8_t>{};
}

// The descriptor is copied under the lock but the send runs without it, so a full socket buffer
// does not keep Run from recording. An unknown client number throws out_of_range.
void LoopbackPeer::Send(std::size_t client, std::span<const std::uint8_t> bytes) {
  int fd = -1;
  {
    std::lock_guard lock(m_mutex);
    fd = m_clients.at(client).fd;
  }
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t w = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    Check(w > 0, "send");
    sent += std::size_t(w);
  }
}

void LoopbackPeer::CloseClient(std::size_t client) {
  std::lock_guard lock(m_mutex);
  // An orderly end of stream; the descriptor itself goes with the peer.
  ::shutdown(m_clients.at(client).fd, SHUT_RDWR);
}

void LoopbackPeer::ResetClient(std::size_t client) {
  std::lock_guard lock(m_mutex);
  Client& c = m_clients.at(client);
  // Lingering for zero seconds makes close drop unsent data and send a reset.
  const linger abort{1, 0};
  setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  // The reset goes out when the last reference drops; the thread's poll may hold one, so wake it.
  ::close(c.fd);
  // The value -1 keeps Run and the destructor from using or closing this descriptor again.
  c.fd = -1;
  c.ended = true;
  Wake();
}

void LoopbackPeer::SetReading(bool reading) {
  {
    std::lock_guard lock(m_mutex);
    m_reading = reading;
  }
  // Without the wake, a thread already in poll would keep its old list until some other event
  // arrived.
  Wake();
}

}  // namespace nettest
