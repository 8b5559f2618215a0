#pragma once

#include <poll.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "net/NetworkActiveEvent.h"

namespace net {

class NetworkEventMgr;
class TCPConnect;

// Owns the network thread and the connection table. Each pass of the thread handles the queued
// requests, then waits at most 10 ms for a socket to be ready or for a new request, and handles
// what is ready. A socket is waited on for writing only while it has bytes to send, so an idle
// connection does not end the wait at once, and the thread needs no sleep to pace its passes.
class TCPConnectMgr {
 public:
  explicit TCPConnectMgr(NetworkEventMgr& events);
  ~TCPConnectMgr();
  TCPConnectMgr(const TCPConnectMgr&) = delete;
  TCPConnectMgr& operator=(const TCPConnectMgr&) = delete;

  // Main thread. Start does nothing while the thread runs. Stop ends the thread (flag and join),
  // then closes every connection without events; returns their ids.
  void Start();
  std::vector<std::int64_t> Stop();

  // Network thread (or the main thread once the thread has ended).
  bool AddTCPConnect(std::shared_ptr<TCPConnect> conn);
  bool RemoveTCPConnect(std::int64_t connID);
  std::shared_ptr<TCPConnect> FindTCPConnect(std::int64_t connID) const;
  std::vector<std::int64_t> DisconnectAllTcpConnect();
  NetworkEventMgr& Events() { return m_events; }

  // Any thread: a request was queued. Ends the thread's wait if it is waiting.
  void Wake();

 private:
  void ThreadWork();
  void UpdateActiveEvent();
  void Poller();

  NetworkEventMgr& m_events;
  std::map<std::int64_t, std::shared_ptr<TCPConnect>> m_connectDict;
  std::thread m_thread;
  std::atomic<bool> m_stopRequested{false};
  int m_wakeFd = -1;                   // an eventfd, in every wait of the thread
  std::atomic<bool> m_waiting{false};  // the thread is in (or about to enter) its wait
  // Reused by every pass, so a pass allocates nothing once they have grown.
  std::vector<NetworkActiveEvent> m_activeBatch;
  std::vector<std::shared_ptr<TCPConnect>> m_passConnections;
  std::vector<std::shared_ptr<TCPConnect>> m_polled;
  std::vector<pollfd> m_pollfds;
};

}  // namespace net
