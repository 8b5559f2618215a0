#include "net/TCPConnect.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/log/Log.h"
#include "net/NetworkEventMgr.h"
#include "net/NetworkPassiveEvent.h"
#include "net/TCPConnectMgr.h"
#include "net/TCPFrame.h"

namespace net {
namespace {

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string ErrorText(int err) {
  return std::system_category().message(err);
}

struct AddrInfoDeleter {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddrInfoList = std::unique_ptr<addrinfo, AddrInfoDeleter>;

addrinfo Hints(int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  hints.ai_flags = flags | AI_NUMERICSERV;
  return hints;
}

// The most one receive takes from the socket; the rest waits there for the next pass.
constexpr int kMaxReadBytes = 1 << 20;

bool WouldBlock(int err) {
  return err == EAGAIN || err == EWOULDBLOCK || err == EINTR;
}

int PendingSocketError(int socket) {
  int err = 0;
  socklen_t length = sizeof err;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &err, &length) != 0) return errno;
  return err;
}

}  // namespace

// Shared by the connection and its lookup thread; the thread may outlive the connection.
struct TCPConnect::Resolution {
  std::atomic<bool> done{false};
  int error = 0;
  AddrInfoList addresses;
};

TCPConnect::TCPConnect(TCPConnectMgr& mgr, std::int64_t connID, std::string host, int port)
    : m_mgr(mgr), m_host(std::move(host)), m_port(port), m_connectID(connID) {}

TCPConnect::~TCPConnect() {
  if (m_socket >= 0) ::close(m_socket);
}

std::int64_t TCPConnect::ConnectDuration() const {
  const std::int64_t now = NowMs();
  return now > m_startConnectTime ? now - m_startConnectTime : 0;
}

std::int64_t TCPConnect::CloseDuration() const {
  const std::int64_t now = NowMs();
  return now > m_startCloseTime ? now - m_startCloseTime : 0;
}

std::string TCPConnect::Describe() const {
  return "TCPConnect " + std::to_string(m_connectID) + " " + m_host + ":" + std::to_string(m_port);
}

void TCPConnect::Open() {
  m_startConnectTime = NowMs();
  if (m_port < 1 || m_port > 65535 || m_host.find('\0') != std::string::npos) {
    FailConnect(Describe() + ": bad address");
    return;
  }
  const std::string service = std::to_string(m_port);
  // A literal address resolves at once, without any lookup.
  const addrinfo numeric = Hints(AI_NUMERICHOST);
  addrinfo* found = nullptr;
  const int rc = getaddrinfo(m_host.c_str(), service.c_str(), &numeric, &found);
  if (rc == 0) {
    const AddrInfoList addresses(found);
    if (!ConnectTo(*addresses)) {
      OnConnectFail();
      Close(true);
      return;
    }
  } else if (rc != EAI_NONAME) {
    FailConnect(Describe() + ": " + gai_strerror(rc));
    return;
  } else {
    // A name: look it up on a short-lived thread so that a slow lookup holds up no other
    // connection. The connect time-out covers the lookup too.
    auto resolution = std::make_shared<Resolution>();
    try {
      std::thread([resolution, host = m_host, service] {
        const addrinfo hints = Hints(0);
        addrinfo* list = nullptr;
        resolution->error = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
        resolution->addresses.reset(list);
        resolution->done.store(true, std::memory_order_release);
      }).detach();
    } catch (const std::system_error& e) {
      FailConnect(Describe() + ": cannot start the name lookup: " + e.what());
      return;
    }
    m_resolution = std::move(resolution);
  }
  m_state = ConnectState::connecting;
  m_mgr.AddTCPConnect(shared_from_this());
}

void TCPConnect::UpdateResolve() {
  if (!m_resolution || !m_resolution->done.load(std::memory_order_acquire)) return;
  const std::shared_ptr<Resolution> resolution = std::move(m_resolution);
  if (resolution->error != 0 || !resolution->addresses) {
    FailConnect(Describe() + ": " + gai_strerror(resolution->error));
    return;
  }
  if (!ConnectTo(*resolution->addresses)) {
    OnConnectFail();
    Close(true);
  }
}

// Starts a non-blocking connect to the first address; false (logged) when it cannot start.
bool TCPConnect::ConnectTo(const addrinfo& address) {
  const int family = address.ai_family == AF_INET ? AF_INET : AF_INET6;
  m_socket = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (m_socket < 0) {
    engine::Log::Warning("###### Connect -> tcp null");
    return false;
  }
  // Each pass sends everything queued in one call; waiting for more only adds latency.
  const int on = 1;
  setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (::connect(m_socket, address.ai_addr, address.ai_addrlen) != 0 && errno != EINPROGRESS &&
      errno != EINTR) {
    engine::Log::Warning(Describe() + ": connect failed: " + ErrorText(errno));
    return false;
  }
  return true;
}

void TCPConnect::FailConnect(const std::string& why) {
  engine::Log::Warning(why);
  OnConnectFail();
  Close(true);
}

// A send or receive failed. A connection draining for a disconnect still ends as the script
// expects, with SocketClosed; otherwise the connection is lost.
void TCPConnect::FailTransfer(const std::string& what, int err) {
  engine::Log::Warning(Describe() + ": " + what + " failed: " + ErrorText(err));
  if (m_state == ConnectState::waitclose) {
    OnSocketClosed();
    Close(true);
    return;
  }
  OnOccurError();
  Close(false);
}

void TCPConnect::Close(bool bActive) {
  // Leaving the table may drop the last other owner.
  const std::shared_ptr<TCPConnect> self = shared_from_this();
  m_mgr.RemoveTCPConnect(m_connectID);
  if (m_socket >= 0) {
    ::close(m_socket);
    m_socket = -1;
  }
  m_resolution.reset();
  m_state = ConnectState::closed;
  if (!bActive) Queue(NetworkBaseEvent::NetworkEvent_ConnectionLost);
}

void TCPConnect::BeginClose() {
  // An errored socket sends nothing more; its queued bytes would hold the close up for ever.
  if (m_state == ConnectState::error) m_sendbuf.clear();
  m_state = ConnectState::waitclose;
  m_startCloseTime = NowMs();
}

void TCPConnect::AbandonClose() {
  engine::Log::Warning(Describe() + ": the peer took no data for " +
                       std::to_string(CloseDuration()) + " ms after the disconnect; " +
                       std::to_string(m_sendbuf.size()) + " unsent bytes dropped");
  if (m_socket >= 0) {
    // A reset instead of an orderly end: the kernel would otherwise keep trying to send.
    const linger abort{1, 0};
    setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  }
  m_sendbuf.clear();
  OnSocketClosed();
  Close(true);
}

void TCPConnect::AddSendData(int iProtoID, std::span<const std::uint8_t> data) {
  if (m_state != ConnectState::connected) return;
  const std::size_t length = data.size() + TCPFrame::kHeaderSize;
  if (length > std::size_t(TCPFrame::kMaxFrameSize)) {
    engine::Log::Warning("TCPConnect AddSendData protoid:" + std::to_string(iProtoID) +
                         " length:" + std::to_string(length) + " >= 65536");
    return;
  }
  TCPFrame::Append(m_sendbuf, iProtoID, data);
}

void TCPConnect::AddSendFrames(std::span<const std::uint8_t> frames) {
  if (m_state != ConnectState::connected) return;
  m_sendbuf.reserve(m_sendbuf.size() + static_cast<int>(frames.size()));
  m_sendbuf.push_bytes(frames);
}

void TCPConnect::OnPollError() {
  switch (m_state) {
    case ConnectState::connecting:
      FailConnect(Describe() + ": connect failed: " + ErrorText(PendingSocketError(m_socket)));
      break;
    case ConnectState::connected:
      // A reset or any other socket error ends the connection: ConnectionError, ConnectionLost.
      FailTransfer("socket", PendingSocketError(m_socket));
      break;
    case ConnectState::waitclose:
      FailTransfer("send", PendingSocketError(m_socket));
      break;
    default:
      break;
  }
}

void TCPConnect::Recv() {
  if (m_state != ConnectState::connected || m_socket < 0 || m_parsePending) return;
  int available = 0;
  if (ioctl(m_socket, FIONREAD, &available) != 0) {
    FailTransfer("receive", errno);
    return;
  }
  if (available <= 0) {  // readable with nothing to read: the peer closed
    Close(false);
    return;
  }
  // Read straight into the receive buffer.
  available = std::min(available, kMaxReadBytes);
  m_recvbuf.reserve(m_recvbuf.size() + available);
  const ssize_t n =
      ::recv(m_socket, m_recvbuf.buffer().data() + m_recvbuf.size(), std::size_t(available), 0);
  if (n < 0) {
    if (!WouldBlock(errno)) FailTransfer("receive", errno);
    return;
  }
  if (n == 0) return;
  m_recvbuf.commit(static_cast<int>(n));
  Parse();
}

void TCPConnect::Send() {
  if (m_state == ConnectState::connecting) {
    if (m_socket < 0) return;
    if (const int err = PendingSocketError(m_socket); err != 0) {
      FailConnect(Describe() + ": connect failed: " + ErrorText(err));
      return;
    }
    OnConnectOK();
    return;
  }
  if ((m_state != ConnectState::connected && m_state != ConnectState::waitclose) || m_socket < 0 ||
      !HasDataToSend()) {
    return;
  }
  const std::span<const std::uint8_t> pending = m_sendbuf.data();
  const ssize_t n = ::send(m_socket, pending.data(), pending.size(), MSG_NOSIGNAL);
  if (n > 0) {
    m_sendbuf.erase(0, static_cast<int>(n));
  } else if (n < 0 && !WouldBlock(errno)) {
    FailTransfer("send", errno);
  }
}

// Cuts as many frames as the connection's backlog has room for and queues them at once.
void TCPConnect::Parse() {
  NetworkEventMgr& events = m_mgr.Events();
  const NetworkEventMgr::Backlog limit = events.MaxQueued();
  const NetworkEventMgr::Backlog queued = events.Queued(m_connectID);
  if (queued.messages >= limit.messages || queued.bytes >= limit.bytes) {
    m_parsePending = true;
    return;
  }
  std::size_t bytes = queued.bytes;
  const TCPFrame::CutResult result =
      TCPFrame::Cut(m_recvbuf, [&](int protoId, std::span<const std::uint8_t> body) {
        m_received.push_back(NetworkPassiveEvent::ReceivedMessage(m_connectID, protoId, body));
        bytes += body.size();
        return queued.messages + m_received.size() < limit.messages && bytes < limit.bytes;
      });
  events.AddReceivedMessages(m_connectID, m_received);
  m_parsePending = result == TCPFrame::CutResult::Paused;
  if (result == TCPFrame::CutResult::BadLength) {
    const int length = m_recvbuf.getByte(0) | (m_recvbuf.getByte(1) << 8);
    engine::Log::Warning(Describe() + ": broken stream, frame length " + std::to_string(length) +
                         " is below 4");
    OnOccurError();
    Close(false);
  }
}

void TCPConnect::Queue(NetworkBaseEvent::NetworkEventType type) {
  m_mgr.Events().AddPassiveEvent(NetworkPassiveEvent(type, m_connectID));
}

void TCPConnect::OnConnectOK() {
  m_state = ConnectState::connected;
  Queue(NetworkBaseEvent::NetworkEvent_ConnectOK);
}

void TCPConnect::OnConnectFail() {
  m_state = ConnectState::closed;
  Queue(NetworkBaseEvent::NetworkEvent_ConnectFail);
}

void TCPConnect::OnOccurError() {
  m_state = ConnectState::error;
  Queue(NetworkBaseEvent::NetworkEvent_ConnectionError);
}

void TCPConnect::OnSocketClosed() {
  m_state = ConnectState::closed;
  Queue(NetworkBaseEvent::NetworkEvent_SocketClosed);
}

}  // namespace net
