#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

// An HTTP server on 127.0.0.1 for what a static server cannot do: it reads each request whole
// (head and Content-Length body), hands it to the handler and sends the answer's bytes; then it
// closes the connection, or keeps it open without another byte until the client leaves, or goes
// on sending a chunk at a pace (a trickling or an endless body) until the client leaves.
class HttpPeer {
 public:
  struct Answer {
    std::string bytes;
    bool close = true;
    // When not empty: after `bytes`, `chunk` again every `every` (as fast as the client takes it
    // for 0) until the client leaves; `close` is then ignored.
    std::string chunk;
    std::chrono::milliseconds every{0};
  };
  using Handler = std::function<Answer(const std::string& request)>;

  // 200 with the raw request as the body.
  static Answer Echo(const std::string& request) { return {Response(200, request)}; }
  static Answer Stall(const std::string&) { return {"", false}; }
  static std::string Response(int status, std::string_view body) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: text/plain\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           std::string(body);
  }
  // Announces `body` whole but sends only the first `sent` bytes of it.
  static std::string Partial(std::string_view body, std::size_t sent) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           std::string(body.substr(0, sent));
  }
  // A 200 head announcing `length` bytes of body, or no length (the body ends with the
  // connection) when negative.
  static std::string Head(long long length = -1) {
    return "HTTP/1.1 200 OK\r\n" +
           (length >= 0 ? "Content-Length: " + std::to_string(length) + "\r\n" : std::string()) +
           "\r\n";
  }
  // `chunk` every `every` after `head`, for as long as the client reads.
  static Answer Paced(std::string head, std::string chunk, std::chrono::milliseconds every) {
    return {std::move(head), false, std::move(chunk), every};
  }
  // The request's path, query included: "/a/b?t=1".
  static std::string PathOf(const std::string& request) {
    const std::size_t start = request.find(' ') + 1;
    return request.substr(start, request.find(' ', start) - start);
  }

  explicit HttpPeer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so bind picks a free one and getsockname writes it back here.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe(wake_) != 0) {
      throw std::runtime_error("HttpPeer: cannot listen");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~HttpPeer() {
    // The byte makes the pipe readable, which ends a poll that has no timeout; after the join,
    // clients_ can be read here without a lock.
    const char stop = 's';
    (void)!::write(wake_[1], &stop, 1);
    thread_.join();
    for (const Client& client : clients_) ::close(client.fd);
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
  }
  HttpPeer(const HttpPeer&) = delete;
  HttpPeer& operator=(const HttpPeer&) = delete;

  int port() const { return port_; }
  std::string Url(std::string_view path = "") const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + std::string(path);
  }
  std::vector<std::string> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // False on timeout. A request counts once it is whole, before its handler runs, so true does not
  // mean it was answered.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
  }
  // True once `count` connections have ended.
  bool WaitForClosed(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return closed_ >= count; });
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Client {
    int fd = -1;
    std::string received;
    bool answered = false;
    std::string unsent;  // answer bytes the socket has not taken yet
    bool closeWhenSent = false;
    std::string chunk;  // of a paced answer
    std::chrono::milliseconds every{0};
    Clock::time_point due{};
  };

  void Run() {
    for (;;) {
      std::vector<pollfd> fds = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
      int timeout = -1;
      const Clock::time_point now = Clock::now();
      for (Client& client : clients_) {
        if (!client.chunk.empty() && client.unsent.empty() && client.due <= now) {
          client.unsent = client.chunk;
          client.due = now + client.every;
        }
        if (!client.chunk.empty() && client.unsent.empty()) {
          const auto wait =
              std::chrono::duration_cast<std::chrono::milliseconds>(client.due - now).count() + 1;
          timeout =
              timeout < 0 ? static_cast<int>(wait) : std::min(timeout, static_cast<int>(wait));
        }
        const short events = client.unsent.empty() ? POLLIN : short(POLLIN | POLLOUT);
        fds.push_back({client.fd, events, 0});
      }
      if (::poll(fds.data(), fds.size(), timeout) < 0) continue;
      if (fds[0].revents != 0) return;
      if (fds[1].revents != 0) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) clients_.push_back({fd});
      }
      for (std::size_t i = 2; i < fds.size(); ++i) {
        Client& client = clients_[i - 2];
        if ((fds[i].revents & POLLOUT) != 0) Send(client);
        if (client.fd >= 0 && (fds[i].revents & ~POLLOUT) != 0) Read(client);
      }
      std::erase_if(clients_, [](const Client& c) { return c.fd < 0; });
    }
  }

  // Sends what the socket takes now; a client that left is closed.
  void Send(Client& client) {
    while (!client.unsent.empty()) {
      const ssize_t w = ::send(client.fd, client.unsent.data(), client.unsent.size(), MSG_NOSIGNAL);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (w <= 0) return Close(client);
      client.unsent.erase(0, static_cast<std::size_t>(w));
    }
    if (client.closeWhenSent) Close(client);
  }

  void Read(Client& client) {
    char buffer[16384];
    const ssize_t n = ::read(client.fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) return Close(client);
    client.received.append(buffer, static_cast<std::size_t>(n));
    const std::size_t headEnd = client.received.find("\r\n\r\n");
    if (client.answered || headEnd == std::string::npos) return;
    std::size_t bodyLength = 0;
    const std::string head = client.received.substr(0, headEnd);
    for (std::string_view name : {"Content-Length: ", "content-length: "}) {
      if (const std::size_t at = head.find(name); at != std::string::npos) {
        bodyLength = std::strtoul(head.c_str() + at + name.size(), nullptr, 10);
      }
    }
    if (client.received.size() < headEnd + 4 + bodyLength) return;
    client.answered = true;
    const std::string request = client.received.substr(0, headEnd + 4 + bodyLength);
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      changed_.notify_all();
    }
    Answer answer = handler_(request);
    client.unsent = std::move(answer.bytes);
    client.chunk = std::move(answer.chunk);
    client.every = answer.every;
    client.due = Clock::now() + answer.every;
    client.closeWhenSent = answer.close && client.chunk.empty();
    Send(client);
  }

  void Close(Client& client) {
    ::close(client.fd);
    client.fd = -1;
    std::lock_guard lock(mutex_);
    ++closed_;
    changed_.notify_all();
  }

  Handler handler_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::vector<Client> clients_;  // the server thread's own
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> requests_;
  std::size_t closed_ = 0;
  std::thread thread_;
};

}  // namespace testsupport
