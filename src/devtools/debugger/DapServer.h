#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "devtools/debugger/DapFramer.h"

namespace devtools {

// The debugger's socket, on a thread of its own: listens on one address, takes one client at a
// time (a second one is refused while one is attached), reads its framed messages and writes
// what the main thread sends. A client that goes away, speaks anything but framed JSON objects
// or stops reading is dropped with a log line; the server then waits for the next one.
class DapServer {
 public:
  struct Incoming {
    enum class Kind { Message, Gone } kind;
    nlohmann::json message;  // a JSON object, for Message
  };

  // "[HOST:]PORT" -> host (loopback when not given) and port; false when it does not parse.
  static bool ParseAddress(const std::string& text, std::string& host, int& port);
  // Null, with the reason in `error`, when the address cannot be listened on.
  static std::unique_ptr<DapServer> Listen(const std::string& host, int port, std::string& error);
  ~DapServer();
  DapServer(const DapServer&) = delete;
  DapServer& operator=(const DapServer&) = delete;

  int port() const { return port_; }
  // What arrived since the last call, in order.
  std::vector<Incoming> Take();
  // Whether something waits to be taken; cheap enough for every count hook.
  bool HasIncoming() const { return pending_.load(std::memory_order_acquire); }
  // Waits until something can be taken or `timeout` passes.
  void Wait(std::chrono::milliseconds timeout);
  // Queues a message for the attached client, numbering it; nothing happens with no client.
  // Any thread.
  void Send(nlohmann::json message);
  bool attached() const { return attached_.load(std::memory_order_acquire); }
  // Closes the client's connection once what was sent has gone out.
  void EndSession();

 private:
  DapServer() = default;
  void Run();
  void Accept();
  // Reads what the client sent; false when it is to be dropped.
  bool Read(std::string& reason);
  bool Write(std::string& reason);
  // Closes the client's connection; `reason` empty: the client asked for it.
  void Drop(const std::string& reason);
  void Push(Incoming incoming);
  void Wake();

  static constexpr std::size_t kMaxUnsent = 64 << 20;

  int listen_ = -1;
  int client_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> attached_{false};
  std::atomic<bool> pending_{false};
  std::atomic<bool> ending_{false};
  DapFramer framer_;
  std::mutex mutex_;  // guards the three below
  std::condition_variable arrived_;
  std::vector<Incoming> incoming_;
  std::string unsent_;
  std::int64_t seq_ = 0;
};

}  // namespace devtools
