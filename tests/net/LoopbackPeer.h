#pragma once

#include <poll.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

using namespace std::chrono_literals;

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

}  // namespace nettest
