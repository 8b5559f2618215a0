#include "net/TCPConnectMgr.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "engine/log/Log.h"
#include "net/NetworkEventMgr.h"
#include "net/TCPConnect.h"

namespace net {
namespace {

constexpr int kPollTimeoutMs = 10;

// Writability is asked for only when there is something to do with it (the connect to finish,
// bytes to send). A connection whose received frames wait for room in its backlog is not read.
short PollEventsFor(const TCPConnect& conn) {
  switch (conn.State()) {
    case ConnectState::connecting:
      return POLLOUT;
    case ConnectState::waitclose:
      return conn.HasDataToSend() ? POLLOUT : 0;
    case ConnectState::connected:
      return short((conn.ParsePending() ? 0 : POLLIN) | (conn.HasDataToSend() ? POLLOUT : 0));
    default:
      return 0;
  }
}

void Signal(int eventFd) {
  if (eventFd < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(eventFd, &one, sizeof one);
}

}  // namespace

TCPConnectMgr::TCPConnectMgr(NetworkEventMgr& events)
    : m_events(events), m_wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  // Without it the thread still runs, each wait then simply lasting its 10 ms.
  if (m_wakeFd < 0) engine::Log::Warning("network thread: no wake-up event, requests wait a pass");
}

TCPConnectMgr::~TCPConnectMgr() {
  Stop();
  if (m_wakeFd >= 0) ::close(m_wakeFd);
}

void TCPConnectMgr::Wake() {
  if (m_waiting.exchange(false)) Signal(m_wakeFd);
}

void TCPConnectMgr::Start() {
  if (m_thread.joinable()) return;
  m_stopRequested.store(false);
  m_thread = std::thread([this] { ThreadWork(); });
}

std::vector<std::int64_t> TCPConnectMgr::Stop() {
  if (m_thread.joinable()) {
    m_stopRequested.store(true);
    Signal(m_wakeFd);
    m_thread.join();
  }
  return DisconnectAllTcpConnect();
}

bool TCPConnectMgr::AddTCPConnect(std::shared_ptr<TCPConnect> conn) {
  if (!conn) return false;
  const std::int64_t id = conn->ConnectID();
  // An id already in the table keeps its old connection, and the result is false.
  return m_connectDict.emplace(id, std::move(conn)).second;
}

bool TCPConnectMgr::RemoveTCPConnect(std::int64_t connID) {
  return m_connectDict.erase(connID) > 0;
}

std::shared_ptr<TCPConnect> TCPConnectMgr::FindTCPConnect(std::int64_t connID) const {
  const auto it = m_connectDict.find(connID);
  return it == m_connectDict.end() ? nullptr : it->second;
}

std::vector<std::int64_t> TCPConnectMgr::DisconnectAllTcpConnect() {
  // Closing can take a connection out of the table, which would break a loop over the map itself;
  // the copied pointers also keep each connection alive through its Close.
  std::vector<std::shared_ptr<TCPConnect>> all;
  std::vector<std::int64_t> ids;
  for (const auto& [id, conn] : m_connectDict) {
    all.push_back(conn);
    ids.push_back(id);
  }
  for (const auto& conn : all) conn->Close(true);
  m_connectDict.clear();
  return ids;
}

void TCPConnectMgr::ThreadWork() {
  while (!m_stopRequested.load()) {
    try {
      UpdateActiveEvent();
      Poller();
    } catch (const std::exception& e) {
      // Nothing may end the thread but Stop; the failed pass is logged and the next one runs.
      engine::Log::Error(std::string("network thread: ") + e.what());
    }
  }
}

void TCPConnectMgr::UpdateActiveEvent() {
  m_events.PopAllActiveEvent(m_activeBatch);
  for (NetworkActiveEvent& ev : m_activeBatch) ev.HandleEvent(*this);
  m_activeBatch.clear();
}

void TCPConnectMgr::Poller() {
  const std::int64_t timeout = m_events.ConnectTimeOut();
  const std::int64_t closeWait = m_events.DisconnectWait();
  // A copy: handlers close connections, which leaves the table.
  m_passConnections.clear();
  for (const auto& [id, conn] : m_connectDict) m_passConnections.push_back(conn);

  m_polled.clear();
  m_pollfds.clear();
  for (const std::shared_ptr<TCPConnect>& conn : m_passConnections) {
    if (conn->State() == ConnectState::waitclose) {
      if (!conn->HasDataToSend()) {
        conn->OnSocketClosed();
        conn->Close(true);
        continue;
      }
      if (conn->CloseDuration() > closeWait) {
        conn->AbandonClose();
        continue;
      }
    }
    if (conn->State() == ConnectState::connected && conn->ParsePending()) conn->Parse();
    if (conn->State() == ConnectState::connecting) {
      conn->UpdateResolve();
      if (conn->State() == ConnectState::connecting && conn->ConnectDuration() > timeout) {
        engine::Log::Warning("TCPConnect " + std::to_string(conn->ConnectID()) +
                             ": connect timed out after " + std::to_string(timeout) + " ms");
        conn->OnConnectFail();
        conn->Close(true);
        continue;
      }
    }
    // A connection in error is not polled again: it would report the same error every pass.
    const short events = PollEventsFor(*conn);
    if (events == 0 || conn->Sock() < 0) continue;
    m_pollfds.push_back(pollfd{conn->Sock(), events, 0});
    m_polled.push_back(conn);
  }
  m_passConnections.clear();

  // The wake-up event last. A request queued after this pass took the queue either is seen
  // here or finds the thread waiting and wakes it.
  if (m_wakeFd >= 0) m_pollfds.push_back(pollfd{m_wakeFd, POLLIN, 0});
  m_waiting.store(true);
  const bool requestsWaiting = m_events.HasActiveEvent() || m_stopRequested.load();
  const int ready = ::poll(m_pollfds.data(), m_pollfds.size(), requestsWaiting ? 0 : kPollTimeoutMs);
  m_waiting.store(false);
  if (m_wakeFd >= 0 && (m_pollfds.back().revents & POLLIN)) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &count, sizeof count);
  }
  if (ready <= 0) return;
  // Errors first, then reads, then writes; each handler checks the state it may have changed.
  for (std::size_t i = 0; i < m_polled.size(); ++i) {
    const short ready = m_pollfds[i].revents;
    const bool hungUpConnecting =
        (ready & POLLHUP) && m_polled[i]->State() == ConnectState::connecting;
    if ((ready & (POLLERR | POLLNVAL)) || hungUpConnecting) m_polled[i]->OnPollError();
  }
  for (std::size_t i = 0; i < m_polled.size(); ++i) {
    if (m_pollfds[i].revents & (POLLIN | POLLHUP)) m_polled[i]->Recv();
  }
  for (std::size_t i = 0; i < m_polled.size(); ++i) {
    if (m_pollfds[i].revents & POLLOUT) m_polled[i]->Send();
  }
  m_polled.clear();
}

}  // namespace net
