#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace webtest {

// A one-connection-at-a-time HTTP server on 127.0.0.1 for what a static server cannot do: it
// reads each request whole (head and Content-Length body) and answers as told.
class HttpPeer {
 public:
  enum class Mode {
    Echo,      // 200, the raw request as the body
    Truncate,  // announces 1000 bytes, sends 500, closes
    Stall,     // reads the request, never answers
  };

  explicit HttpPeer(Mode mode);
  ~HttpPeer();
  HttpPeer(const HttpPeer&) = delete;
  HttpPeer& operator=(const HttpPeer&) = delete;

  std::string Url(const std::string& path = "") const;
  std::vector<std::string> Requests() const;
  // True once `count` connections have been closed by the client.
  bool WaitForClosed(std::size_t count, std::chrono::milliseconds timeout);

 private:
  void Run();
  void Serve(int fd);

  const Mode mode_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> requests_;
  std::size_t closed_ = 0;
  std::thread thread_;
};

}  // namespace webtest
