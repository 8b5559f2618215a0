#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
  // Dropped unless connected, or when the frame would exceed 65535 bytes.
  void SendMessage(std::int64_t iConnID, int iProtoID, std::vector<std::uint8_t> msg = {});
  bool IsConnected(std::int64_t iConnID) const;

  // Milliseconds a connect (with its name lookup) may take; read by the network thread.
  std::int64_t ConnectTimeOut() const { return m_connectTimeOut.load(std::memory_order_relaxed); }
  void SetConnectTimeOut(std::int64_t ms) { m_connectTimeOut.store(ms, std::memory_order_relaxed); }

  // Any thread. PopAll replaces `out` with every queued event in arrival order and leaves the
  // queue empty (holding `out`'s old storage, so steady traffic allocates no queue storage).
  void AddActiveEvent(NetworkActiveEvent ev);
  void PopAllActiveEvent(std::vector<NetworkActiveEvent>& out);
  void AddPassiveEvent(NetworkPassiveEvent ev);
  void PopAllPassiveEvent(std::vector<NetworkPassiveEvent>& out);

 private:
  std::mutex m_activeLock;
  std::vector<NetworkActiveEvent> m_activeEvents;
  std::mutex m_passiveLock;
  std::vector<NetworkPassiveEvent> m_passiveEvents;
  std::atomic<bool> m_hasPassive{false};  // set under the lock, read without it
  std::atomic<std::int64_t> m_connectTimeOut{kDefaultConnectTimeOut};

  // Main thread only.
  std::int64_t m_globalConnectID = 0;
  std::unordered_set<std::int64_t> m_closingConnection;
  std::unordered_set<std::int64_t> m_connectedConnection;
  std::unordered_map<std::int64_t, NetworkCallback> m_callbacks;
  // Connections closed by Stop: their callbacks go once their queued events are delivered.
  std::vector<std::int64_t> m_stoppedConnections;
  std::vector<NetworkPassiveEvent> m_delivering;
  bool m_updating = false;

  // Last: its thread uses the queues above, so it must stop before they go.
  TCPConnectMgr m_connectMgr;
};

}  // namespace net
