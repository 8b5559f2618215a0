#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "net/NetworkActiveEvent.h"
#include "net/NetworkPassiveEvent.h"
#include "net/TCPConnectMgr.h"

namespace net {

// The main thread's side of networking. Requests become active events for the network thread;
// what happens on the connections comes back as passive events, delivered by Update to each
// connection's callback. The two queues each have their own lock, held only to add one event or
// to take all of them. Callbacks are kept, called and released on the main thread only.
class NetworkEventMgr {
 public:
  static constexpr std::int64_t kDefaultConnectTimeOut = 5000;
  static constexpr std::int64_t kDefaultDisconnectWait = 5000;
  static constexpr std::size_t kDefaultMaxQueuedBytes = std::size_t(4) << 20;
  static constexpr std::size_t kDefaultMaxQueuedMessages = 4096;

  // Messages a connection has received that Update has not delivered yet.
  struct Backlog {
    std::size_t bytes = 0;  // body bytes
    std::size_t messages = 0;
  };

  NetworkEventMgr();
  ~NetworkEventMgr();
  NetworkEventMgr(const NetworkEventMgr&) = delete;
  NetworkEventMgr& operator=(const NetworkEventMgr&) = delete;

  // The one instance the script host uses, made on first use.
  static NetworkEventMgr& Instance();

  // Main thread. Start runs the network thread; Stop ends it and closes every connection
  // without events. Queued events, ids and id sets survive a Stop.
  void Start();
  void Stop();
  // Delivers every passive event queued since the last call, in order.
  void Update();

  // Returns the new connection's id (1 for the first of a run). An empty callback still
  // connects; its events are dropped at delivery.
  std::int64_t StartConnect(std::string host, int port, NetworkCallback callback);
  std::int64_t AssignUniqueConnectID();
  // After this the callback hears only the final SocketClosed; IsConnected is false at once.
  void Disconnect(std::int64_t iConnID);
  // Dropped unless connected, or when the frame would exceed 65535 bytes. Messages sent one
  // after another to one connection are framed straight into one queued event.
  void SendMessage(std::int64_t iConnID, int iProtoID, std::span<const std::uint8_t> msg = {});
  bool IsConnected(std::int64_t iConnID) const;

  // Milliseconds a connect (with its name lookup) may take; read by the network thread.
  std::int64_t ConnectTimeOut() const { return m_connectTimeOut.load(std::memory_order_relaxed); }
  void SetConnectTimeOut(std::int64_t ms) { m_connectTimeOut.store(ms, std::memory_order_relaxed); }

  // Milliseconds a disconnect waits for its queued bytes to leave before it closes anyway.
  std::int64_t DisconnectWait() const { return m_disconnectWait.load(std::memory_order_relaxed); }
  void SetDisconnectWait(std::int64_t ms) { m_disconnectWait.store(ms, std::memory_order_relaxed); }
  // How much one connection may have waiting for delivery: once its backlog reaches either bound
  // the network thread stops reading that socket until Update has delivered the backlog, so a
  // fast peer is slowed down instead of filling memory. Each bound is at least 1.
  Backlog MaxQueued() const;
  void SetMaxQueued(std::size_t bytes, std::size_t messages);

  // Any thread. The backlog of one connection.
  Backlog Queued(std::int64_t iConnID) const;
  // Network thread: queues received messages of one connection, all at once, adding them to its
  // backlog. `batch` is left empty.
  void AddReceivedMessages(std::int64_t iConnID, std::vector<NetworkPassiveEvent>& batch);

  // Any thread. PopAll replaces `out` with every queued event in arrival order and leaves the
  // queue empty (holding `out`'s old storage, so steady traffic allocates no queue storage).
  void AddActiveEvent(NetworkActiveEvent ev);
  void PopAllActiveEvent(std::vector<NetworkActiveEvent>& out);
  bool HasActiveEvent() const { return m_hasActive.load(); }
  void AddPassiveEvent(NetworkPassiveEvent ev);
  void PopAllPassiveEvent(std::vector<NetworkPassiveEvent>& out);

 private:
  void ReleaseBacklog();

  std::mutex m_activeLock;
  std::vector<NetworkActiveEvent> m_activeEvents;
  std::atomic<bool> m_hasActive{false};  // set under the lock, read without it
  mutable std::mutex m_passiveLock;
  std::vector<NetworkPassiveEvent> m_passiveEvents;
  std::unordered_map<std::int64_t, Backlog> m_backlogs;  // under m_passiveLock; no empty entries
  std::atomic<bool> m_hasPassive{false};                 // set under the lock, read without it
  std::atomic<std::int64_t> m_connectTimeOut{kDefaultConnectTimeOut};
  std::atomic<std::int64_t> m_disconnectWait{kDefaultDisconnectWait};
  std::atomic<std::size_t> m_maxQueuedBytes{kDefaultMaxQueuedBytes};
  std::atomic<std::size_t> m_maxQueuedMessages{kDefaultMaxQueuedMessages};

  // Main thread only.
  std::int64_t m_globalConnectID = 0;
  std::unordered_set<std::int64_t> m_closingConnection;
  std::unordered_set<std::int64_t> m_connectedConnection;
  std::unordered_map<std::int64_t, NetworkCallback> m_callbacks;
  // Connections closed by Stop: their callbacks go once their queued events are delivered.
  std::vector<std::int64_t> m_stoppedConnections;
  std::vector<NetworkPassiveEvent> m_delivering;
  std::vector<std::pair<std::int64_t, Backlog>> m_delivered;  // per connection, this Update
  bool m_updating = false;

  // Last: its thread uses the queues above, so it must stop before they go.
  TCPConnectMgr m_connectMgr;
};

}  // namespace net
