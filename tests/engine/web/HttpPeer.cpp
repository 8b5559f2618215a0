/*
 * Runs a small HTTP server on a loopback port, with one background thread that accepts a
 * connection, serves it to its end and then takes the next. Serve stores the request and counts
 * the finished connection under the mutex, where Requests and WaitForClosed read them from the
 * test's thread. The destructor stops the thread through a pipe that both poll loops watch, so a
 * silent client cannot hold it up.
 */
#include "HttpPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace webtest {

HttpPeer::HttpPeer(Mode mode) : mode_(mode) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is still 0 here, so bind picks a free one and getsockname reads back which.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe(wake_) != 0) {
    throw std::runtime_error("HttpPeer: cannot listen");
  }
  port_ = ntohs(address.sin_port);
  // Started last, because Run uses the listener and the pipe at once.
  thread_ = std::thread(&HttpPeer::Run, this);
}

HttpPeer::~HttpPeer() {
  const char stop = 's';
  (void)!::write(wake_[1], &stop, 1);
  // Join before closing: the thread polls these descriptors until it ends.
  thread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::string HttpPeer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

std::vector<std::string> HttpPeer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool HttpPeer::WaitForClosed(std::size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Returns the predicate's final value, so a count already reached returns at once and a timeout
  // gives false.
  return changed_.wait_for(lock, timeout, [&] { return closed_ >= count; });
}

void HttpPeer::Run() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Serve(fd);
    ::close(fd);
  }
}

void HttpPeer::Serve(int fd) {
  std::string received;
  bool answered = false;
  for (;;) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;  // stopping; the wake byte stays for Run
    char buffer[16384];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;  // the client closed
    received.append(buffer, static_cast<std::size_t>(n));
    const std::size_t headEnd = received.find("\r\n\r\n");
    if (answered || headEnd == std::string::npos) continue;
    std::size_t bodyLength = 0;
    // Searching only the head keeps a match in the body from being taken for a header.
    const std::string head = received.substr(0, headEnd);
    for (std::string_view name : {"Content-Length: ", "content-length: "}) {
      if (const std::size_t at = head.find(name); at != std::string::npos) {
        bodyLength = std::strtoul(head.c_str() + at + name.size(), nullptr, 10);
      }
    }
    // The 4 is the blank line "\r\n\r\n": a head of 50 bytes with a body of 11 is complete at 65.
    if (received.size() < headEnd + 4 + bodyLength) continue;
    answered = true;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(received.substr(0, headEnd + 4 + bodyLength));
    }
    std::string answer;
    switch (mode_) {
      case Mode::Echo:
        answer =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n"
            "Content-Length: " +
            std::to_string(requests_.back().size()) + "\r\n\r\n" + requests_.back();
        break;
      case Mode::Truncate:
        answer = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(500, 'x');
        break;
      case Mode::Stall:
        // This continues the outer loop, so the connection stays open and is read, without an
        // answer, until the client closes it or the peer stops.
        continue;
    }
    (void)!::write(fd, answer.data(), answer.size());
    break;
  }
  std::lock_guard lock(mutex_);
  ++closed_;
  changed_.notify_all();
}

}  // namespace webtest
