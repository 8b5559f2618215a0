#include "net/NetworkEventMgr.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/log/Log.h"
#include "net/TCPFrame.h"

namespace net {
namespace {

// The last event a connection can raise.
bool IsFinal(NetworkBaseEvent::NetworkEventType type) {
  // ConnectionError is absent because a ConnectionLost follows it, and the callback must still be
  // there to hear that.
  return type == NetworkBaseEvent::NetworkEvent_ConnectFail ||
         type == NetworkBaseEvent::NetworkEvent_ConnectionLost ||
         type == NetworkBaseEvent::NetworkEvent_SocketClosed;
}

}  // namespace

NetworkEventMgr::NetworkEventMgr() : m_connectMgr(*this) {}

NetworkEventMgr::~NetworkEventMgr() {
  m_connectMgr.Stop();
}

NetworkEventMgr& NetworkEventMgr::Instance() {
  static NetworkEventMgr instance;
  return instance;
}

void NetworkEventMgr::Start() {
  // Called on the main thread: let the log know it before the network thread can log first
  // and be taken for it (log handlers reach scripts).
  engine::Log::IsMainThread();
  m_connectMgr.Start();
}

void NetworkEventMgr::Stop() {
  // These connections raise no final event that would drop their callbacks, so Update drops them
  // from this list.
  for (std::int64_t id : m_connectMgr.Stop()) m_stoppedConnections.push_back(id);
}

void NetworkEventMgr::Update() {
  if (m_updating) return;  // a callback calling Update would deliver out of order
  // The common frame has nothing to deliver: no lock taken then.
  if (!m_hasPassive.load(std::memory_order_acquire) && m_stoppedConnections.empty()) return;
  m_updating = true;
  // Taken before the queue: everything these connections raised is queued by now.
  const std::vector<std::int64_t> stopped = std::exchange(m_stoppedConnections, {});
  // Events queued while the callbacks run wait for the next Update.
  PopAllPassiveEvent(m_delivering);
  for (const NetworkPassiveEvent& ev : m_delivering) {
    const std::int64_t id = ev.ConnectID();
    const NetworkBaseEvent::NetworkEventType type = ev.EventType();
    if (type == NetworkBaseEvent::NetworkEvent_ReceivedMessage) {
      // Neighbouring messages of one connection share an entry; ids 1, 1, 2, 1 give three entries.
      // Counting comes before the delivery decision, so messages withheld from a closing
      // connection leave its backlog too.
      if (m_delivered.empty() || m_delivered.back().first != id) m_delivered.push_back({id, {}});
      m_delivered.back().second.bytes += ev.BodySize();
      ++m_delivered.back().second.messages;
    }
    bool deliver = true;
    if (type == NetworkBaseEvent::NetworkEvent_SocketClosed) {
      m_closingConnection.erase(id);
    } else if (m_closingConnection.contains(id)) {
      // Events already queued when Disconnect was called are held back here.
      deliver = false;
    } else if (type == NetworkBaseEvent::NetworkEvent_ConnectionLost) {
      m_connectedConnection.erase(id);
    } else if (type == NetworkBaseEvent::NetworkEvent_ConnectOK) {
      m_connectedConnection.insert(id);
    }
    if (deliver) {
      // References into the map survive insertions made by the callback.
      if (const auto it = m_callbacks.find(id); it != m_callbacks.end()) {
        // An escaping exception would leave m_updating set, and every later Update would return at
        // once.
        try {
          ev.RunCallback(it->second);
        } catch (const std::exception& e) {
          engine::Log::Error(std::string("network callback failed: ") + e.what());
        } catch (...) {
          engine::Log::Error("network callback failed");
        }
      }
    }
    // Erased only after the call, since erasing earlier would destroy the function while it runs.
    if (IsFinal(type)) m_callbacks.erase(id);
  }
  m_delivering.clear();
  ReleaseBacklog();
  // Comes after delivery because events queued before the Stop still need these callbacks.
  for (std::int64_t id : stopped) m_callbacks.erase(id);
  m_updating = false;
}

std::int64_t NetworkEventMgr::StartConnect(std::string host, int port, NetworkCallback callback) {
  const std::int64_t id = AssignUniqueConnectID();
  if (callback) m_callbacks.emplace(id, std::move(callback));
  AddActiveEvent(NetworkActiveEvent::StartConnect(id, std::move(host), port));
  return id;
}

std::int64_t NetworkEventMgr::AssignUniqueConnectID() {
  return ++m_globalConnectID;
}

void NetworkEventMgr::Disconnect(std::int64_t iConnID) {
  // Marked at once on the main thread, without waiting for the network thread to handle the
  // request.
  m_closingConnection.insert(iConnID);
  m_connectedConnection.erase(iConnID);
  AddActiveEvent(NetworkActiveEvent::Disconnect(iConnID));
}

void NetworkEventMgr::SendMessage(std::int64_t iConnID, int iProtoID,
                                  std::span<const std::uint8_t> msg) {
  // Too long to frame: the network thread refuses it as it refuses any message it cannot send.
  if (msg.size() > std::size_t(TCPFrame::kMaxBodySize)) {
    AddActiveEvent(NetworkActiveEvent::SendMessage(iConnID, iProtoID, msg));
    return;
  }
  bool first = false;
  {
    std::lock_guard lock(m_activeLock);
    first = m_activeEvents.empty();
    if (first || !m_activeEvents.back().SendsFramesTo(iConnID)) {
      m_activeEvents.push_back(NetworkActiveEvent::SendFrames(iConnID));
    }
    m_activeEvents.back().AppendFrame(iProtoID, msg);
    m_hasActive.store(true);
  }
  // Only the request that finds the queue empty can find the thread waiting for one.
  if (first) m_connectMgr.Wake();
}

bool NetworkEventMgr::IsConnected(std::int64_t iConnID) const {
  return m_connectedConnection.contains(iConnID);
}

NetworkEventMgr::Backlog NetworkEventMgr::MaxQueued() const {
  return {m_maxQueuedBytes.load(std::memory_order_relaxed),
          m_maxQueuedMessages.load(std::memory_order_relaxed)};
}

void NetworkEventMgr::SetMaxQueued(std::size_t bytes, std::size_t messages) {
  // With a bound of 0 even an empty backlog would count as full, and TCPConnect::Parse would never
  // cut a frame.
  m_maxQueuedBytes.store(std::max<std::size_t>(bytes, 1), std::memory_order_relaxed);
  m_maxQueuedMessages.store(std::max<std::size_t>(messages, 1), std::memory_order_relaxed);
}

NetworkEventMgr::Backlog NetworkEventMgr::Queued(std::int64_t iConnID) const {
  std::lock_guard lock(m_passiveLock);
  const auto it = m_backlogs.find(iConnID);
  return it == m_backlogs.end() ? Backlog{} : it->second;
}

void NetworkEventMgr::AddReceivedMessages(std::int64_t iConnID,
                                          std::vector<NetworkPassiveEvent>& batch) {
  // Going on would create a backlog entry with no messages, which m_backlogs must not hold.
  if (batch.empty()) return;
  std::size_t bytes = 0;
  // Summed before the events are moved from, and outside the lock to keep it short.
  for (const NetworkPassiveEvent& ev : batch) bytes += ev.BodySize();
  {
    // Count and events go in under one lock, so Update cannot release messages that are not
    // counted yet.
    std::lock_guard lock(m_passiveLock);
    Backlog& backlog = m_backlogs[iConnID];
    backlog.bytes += bytes;
    backlog.messages += batch.size();
    m_passiveEvents.insert(m_passiveEvents.end(), std::make_move_iterator(batch.begin()),
                           std::make_move_iterator(batch.end()));
    m_hasPassive.store(true, std::memory_order_release);
  }
  batch.clear();
}

// Takes what this Update delivered off the connections' backlogs, so their reading resumes.
void NetworkEventMgr::ReleaseBacklog() {
  if (m_delivered.empty()) return;
  {
    std::lock_guard lock(m_passiveLock);
    for (const auto& [id, done] : m_delivered) {
      const auto it = m_backlogs.find(id);
      if (it == m_backlogs.end()) continue;  // queued by hand, not counted
      Backlog& backlog = it->second;
      // The min stops the unsigned counts from wrapping when events queued by hand were delivered
      // too: 10 queued and 12 done gives 0.
      backlog.bytes -= std::min(backlog.bytes, done.bytes);
      backlog.messages -= std::min(backlog.messages, done.messages);
      // Tests messages rather than bytes, as messages with empty bodies add no bytes.
      if (backlog.messages == 0) m_backlogs.erase(it);
    }
  }
  m_delivered.clear();
}

void NetworkEventMgr::AddActiveEvent(NetworkActiveEvent ev) {
  bool first = false;
  {
    std::lock_guard lock(m_activeLock);
    first = m_activeEvents.empty();
    m_activeEvents.push_back(std::move(ev));
    m_hasActive.store(true);
  }
  if (first) m_connectMgr.Wake();
}

void NetworkEventMgr::PopAllActiveEvent(std::vector<NetworkActiveEvent>& out) {
  out.clear();
  std::lock_guard lock(m_activeLock);
  out.swap(m_activeEvents);
  m_hasActive.store(false);
}

void NetworkEventMgr::AddPassiveEvent(NetworkPassiveEvent ev) {
  std::lock_guard lock(m_passiveLock);
  m_passiveEvents.push_back(std::move(ev));
  m_hasPassive.store(true, std::memory_order_release);
}

void NetworkEventMgr::PopAllPassiveEvent(std::vector<NetworkPassiveEvent>& out) {
  out.clear();
  std::lock_guard lock(m_passiveLock);
  out.swap(m_passiveEvents);
  // Cleared under the lock that adders hold when setting it, so the flag of a later event is not
  // lost.
  m_hasPassive.store(false, std::memory_order_relaxed);
}

}  // namespace net
