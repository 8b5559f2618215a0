/*
 * Serves one debugger client at a time from a thread of its own. Run waits on the wake pipe, the
 * listening socket and the client; received bytes pass through the framer and the JSON parser into
 * `incoming_`, which other threads collect with Wait and Take. Send only queues framed text in
 * `unsent_` and wakes the thread, which does the actual writing. `mutex_` guards both queues and
 * the sequence number.
 */
#include "devtools/debugger/DapServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "devtools/debugger/DapFramer.h"
#include "engine/core/JsonDocument.h"
#include "engine/log/Log.h"

namespace devtools {
namespace {

std::string Peer(const sockaddr_storage& address) {
  // The "?" stays when the lookup fails. The numeric flags avoid a name lookup, which could hold
  // up the thread.
  char host[NI_MAXHOST] = "?";
  char port[NI_MAXSERV] = "?";
  getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof address, host, sizeof host,
              port, sizeof port, NI_NUMERICHOST | NI_NUMERICSERV);
  return std::string(host) + ":" + port;
}

}  // namespace

bool DapServer::ParseAddress(const std::string& text, std::string& host, int& port) {
  const std::size_t colon = text.rfind(':');
  std::string portText = text;
  host = "127.0.0.1";
  if (colon != std::string::npos) {
    host = text.substr(0, colon);
    portText = text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
      host = host.substr(1, host.size() - 2);
    if (host.empty()) return false;
  }
  const auto [stop, error] =
      std::from_chars(portText.data(), portText.data() + portText.size(), port);
  return !portText.empty() && error == std::errc() && stop == portText.data() + portText.size() &&
         port >= 0 && port <= 65535;
}

std::unique_ptr<DapServer> DapServer::Listen(const std::string& host, int port,
                                             std::string& error) {
  addrinfo hints{};
  // Lets the host resolve to IPv4 and IPv6 addresses alike; the first one that can be bound and
  // listened on is used.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (const int failed = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); failed != 0) {
    error = host + ": " + gai_strerror(failed);
    return nullptr;
  }
  std::unique_ptr<DapServer> server(new DapServer());
  for (addrinfo* a = found; a != nullptr && server->listen_ < 0; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const int on = 1;
    // Allows binding the port again while connections of an earlier run are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, 4) == 0) {
      server->listen_ = fd;
    } else {
      // The text is made before close, which may change errno.
      error = host + ":" + service + ": " + std::strerror(errno);
      close(fd);
    }
  }
  freeaddrinfo(found);
  if (server->listen_ < 0) return nullptr;
  // Port 0 lets the system choose one, so the port in use is read back from the socket.
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  getsockname(server->listen_, reinterpret_cast<sockaddr*>(&bound), &length);
  server->port_ = ntohs(bound.ss_family == AF_INET6
                            ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                            : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  // Non-blocking, so that Run can drain the pipe until it is empty and Wake does not stall on a
  // full one.
  if (pipe2(server->wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return nullptr;
  }
  // Started last, because Run uses the sockets and the pipe set up above. The raw pointer holds
  // because the destructor joins the thread.
  server->thread_ = std::thread([s = server.get()] { s->Run(); });
  return server;
}

DapServer::~DapServer() {
  // The flag is set before the wake, so the thread, which may be in a poll without timeout, sees
  // it on its next pass. The descriptors are closed only after the join, when nothing polls them.
  stop_ = true;
  Wake();
  if (thread_.joinable()) thread_.join();
  for (int fd : {listen_, client_, wake_[0], wake_[1]})
    if (fd >= 0) close(fd);
}

void DapServer::Wake() {
  if (wake_[1] >= 0) {
    const char byte = 1;
    // The result can be ignored: a full pipe already holds bytes that will wake the thread.
    [[maybe_unused]] const ssize_t n = write(wake_[1], &byte, 1);
  }
}

std::vector<DapServer::Incoming> DapServer::Take() {
  std::lock_guard lock(mutex_);
  // Cleared under the same lock as the queue is emptied; otherwise a Push in between could lose
  // its flag.
  pending_.store(false, std::memory_order_release);
  return std::exchange(incoming_, {});
}

void DapServer::Wait(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Returns at once when something is already queued, and leaves it there for Take.
  arrived_.wait_for(lock, timeout, [this] { return !incoming_.empty(); });
}

void DapServer::Push(Incoming incoming) {
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(incoming));
    pending_.store(true, std::memory_order_release);
  }
  // Notified after the lock is released, so a woken waiter can take the mutex straight away.
  arrived_.notify_all();
}

void DapServer::Send(nlohmann::json message) {
  if (!attached()) return;
  {
    std::lock_guard lock(mutex_);
    // Numbered and appended under one lock, so messages from several threads go out in the order
    // of their numbers.
    message["seq"] = ++seq_;
    // Invalid UTF-8 in a string is replaced; by default dump would throw on it.
    unsent_ += DapFramer::Frame(
        message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  Wake();
}

void DapServer::Run() {
  while (!stop_) {
    pollfd fds[3] = {{wake_[0], POLLIN, 0}, {listen_, POLLIN, 0}, {client_, POLLIN, 0}};
    if (client_ >= 0) {
      std::lock_guard lock(mutex_);
      // Asked for only with something to send: a socket is writable most of the time, and poll
      // would otherwise keep returning at once.
      if (!unsent_.empty()) fds[2].events |= POLLOUT;
    }
    if (poll(fds, client_ >= 0 ? 3 : 2, -1) < 0) {
      if (errno == EINTR) continue;
      engine::Log::Error(std::string("debugger: the socket wait failed: ") + std::strerror(errno));
      return;
    }
    if ((fds[0].revents & POLLIN) != 0) {
      char drain[64];
      // Empties the pipe, so that many Wake calls cost one pass.
      while (read(wake_[0], drain, sizeof drain) > 0) {
      }
    }
    // A client accepted here was not in this poll, so its `revents` is 0 and reading waits for the
    // next pass.
    if ((fds[1].revents & POLLIN) != 0) Accept();
    if (client_ < 0) continue;
    std::string reason;
    if ((fds[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !Read(reason)) {
      Drop(reason);
      continue;
    }
    if (!Write(reason)) {
      Drop(reason);
      continue;
    }
    bool sent = false;
    {
      std::lock_guard lock(mutex_);
      sent = unsent_.empty();
    }
    // The session ends only once everything queued has been handed to the socket, so a last reply
    // sent before EndSession still goes out.
    if (ending_ && sent) Drop("");
  }
}

void DapServer::EndSession() {
  ending_ = true;
  Wake();
}

void DapServer::Accept() {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int fd = accept4(listen_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
  if (fd < 0) return;
  // A second client is accepted just to be closed; left in the queue, it would make poll report
  // the listening socket again and again.
  if (client_ >= 0) {
    close(fd);
    engine::Log::Warning("debugger: refused a client from " + Peer(address) +
                         ": another one is attached");
    return;
  }
  // Read and Write loop until the socket would block, which on a blocking socket would stop the
  // whole thread.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  client_ = fd;
  // Half a message from the previous client must not run into the new one's first; leftover output
  // is dropped for the same reason.
  framer_ = DapFramer();
  {
    std::lock_guard lock(mutex_);
    unsent_.clear();
  }
  // Set after the clearing, as Send starts queueing once this is true.
  attached_ = true;
  engine::Log::Info("debugger: a client attached from " + Peer(address));
}

// Takes in all bytes at hand first and then all whole messages, so what a client sent just before
// closing is still passed on; only then does the result report that it has gone.
bool DapServer::Read(std::string& reason) {
  char buffer[65536];
  bool gone = false;
  for (;;) {
    const ssize_t n = recv(client_, buffer, sizeof buffer, 0);
    if (n > 0) {
      framer_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    gone = true;
    reason = n == 0 ? "it went away" : std::string("cannot read from it: ") + std::strerror(errno);
    break;
  }
  std::string body;
  std::string error;
  for (;;) {
    const DapFramer::Result result = framer_.Next(body, error);
    if (result == DapFramer::Result::NeedMore) break;
    if (result == DapFramer::Result::Bad) {
      reason = "it sent " + error;
      return false;
    }
    std::string notJson;
    nlohmann::json message = engine::ParseJsonDocument(body, notJson);
    if (!message.is_object()) {
      reason = "it sent a message that is not a JSON object";
      return false;
    }
    Push({Incoming::Kind::Message, std::move(message)});
  }
  return !gone;
}

bool DapServer::Write(std::string& reason) {
  std::lock_guard lock(mutex_);
  while (!unsent_.empty()) {
    const ssize_t n = send(client_, unsent_.data(), unsent_.size(), MSG_NOSIGNAL);
    if (n > 0) {
      // send may take only part of the text; the rest stays at the front for the next try.
      unsent_.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    reason = std::string("cannot write to it: ") + std::strerror(errno);
    return false;
  }
  // Reached with text left only when the socket takes no more. The limit keeps a client that does
  // not read from growing the queue without end.
  if (unsent_.size() > kMaxUnsent) {
    reason = "it reads nothing of what is sent";
    return false;
  }
  return true;
}

void DapServer::Drop(const std::string& reason) {
  close(client_);
  client_ = -1;
  attached_ = false;
  // Reset here, or the next client would be dropped on its first pass.
  ending_ = false;
  {
    std::lock_guard lock(mutex_);
    unsent_.clear();
  }
  if (reason.empty()) {
    engine::Log::Info("debugger: the client detached; the game goes on");
  } else {
    engine::Log::Warning("debugger: dropped the client: " + reason + "; the game goes on");
  }
  // Queued last, so the receiver sees it after every message of that client.
  Push({Incoming::Kind::Gone, {}});
}

}  // namespace devtools
