/*
 * Runs a small poll-driven TCP server on one background thread, started by the constructor once
 * the port is known. The thread accepts connections, gathers each request and answers it through
 * the handler. While it runs, it alone touches the client list; the recorded requests and the
 * closed count are shared with the test under a mutex, and a condition variable wakes waiting
 * tests. The destructor ends the loop through a pipe and joins before closing descriptors.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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
// closes the connection, or keeps it open without another byte until the client leaves.
class HttpPeer {
 public:
  struct Answer {
    std::string bytes;
    bool close = true;
  };
  using Handler = std::function<Answer(const std::string& request)>;

  // 200 with the raw request as the body.
  static Answer Echo(const std::string& request) { return {Response(200, request)}; }
  // No bytes and no close: the client waits until it gives up or the peer is destroyed.
  static Answer Stall(const std::string&) { return {"", false}; }
  static std::string Response(int status, std::string_view body) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: text/plain\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           std::string(body);
  }
  // Announces `body` whole but sends only the first `sent` bytes of it.
  static std::string Partial(std::string_view body, std::size_t sent) {
    // Partial("hello", 2) announces 5 bytes and sends "he"; with Answer's default close the
    // connection then ends three bytes short.
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           std::string(body.substr(0, sent));
  }
  // The request's path, query included: "/a/b?t=1".
  static std::string PathOf(const std::string& request) {
    // For "GET /a/b?t=1 HTTP/1.1" start is 4 and the next space is at 12, which leaves the 8
    // characters between.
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
  struct Client {
    int fd = -1;
    std::string received;
    bool answered = false;
  };

  void Run() {
    for (;;) {
      // Rebuilt each round: slots 0 and 1 are fixed, and client i sits in slot i + 2.
      std::vector<pollfd> fds = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
      for (const Client& client : clients_) fds.push_back({client.fd, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), -1) < 0) continue;
      if (fds[0].revents != 0) return;
      if (fds[1].revents != 0) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) clients_.push_back({fd});
      }
      // A client accepted just above has no slot yet; it was appended, so the i - 2 mapping still
      // holds, and the next poll covers it.
      for (std::size_t i = 2; i < fds.size(); ++i) {
        if (fds[i].revents != 0) Read(clients_[i - 2]);
      }
      // Erasing waits until the loop is over, since removing a client inside it would shift the
      // indexes.
      std::erase_if(clients_, [](const Client& c) { return c.fd < 0; });
    }
  }

  void Read(Client& client) {
    char buffer[16384];
    const ssize_t n = ::read(client.fd, buffer, sizeof buffer);
    if (n <= 0) return Close(client);
    client.received.append(buffer, static_cast<std::size_t>(n));
    const std::size_t headEnd = client.received.find("\r\n\r\n");
    // After its answer a connection is still read, to notice the client leaving, but further
    // requests on it are ignored.
    if (client.answered || headEnd == std::string::npos) return;
    std::size_t bodyLength = 0;
    const std::string head = client.received.substr(0, headEnd);
    for (std::string_view name : {"Content-Length: ", "content-length: "}) {
      if (const std::size_t at = head.find(name); at != std::string::npos) {
        bodyLength = std::strtoul(head.c_str() + at + name.size(), nullptr, 10);
      }
    }
    // The 4 is the blank line's length: with headEnd 50 and a body of 10, this waits for 64 bytes.
    if (client.received.size() < headEnd + 4 + bodyLength) return;
    client.answered = true;
    const std::string request = client.received.substr(0, headEnd + 4 + bodyLength);
    {
      // The lock is dropped before the handler runs, so a handler may call Requests() or block
      // without holding up the test's own calls.
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      changed_.notify_all();
    }
    const Answer answer = handler_(request);
    std::size_t sent = 0;
    while (sent < answer.bytes.size()) {
      const ssize_t w = ::write(client.fd, answer.bytes.data() + sent, answer.bytes.size() - sent);
      if (w <= 0) break;
      sent += static_cast<std::size_t>(w);
    }
    if (answer.close) Close(client);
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
