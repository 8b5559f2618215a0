#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/MessageStream.h"
#include "net/NetworkBaseEvent.h"
#include "net/NetworkPassiveEvent.h"

struct addrinfo;

namespace net {

class TCPConnectMgr;

enum class ConnectState : std::int32_t {
  closed = 0,      // no socket, or finished
  connecting = 1,  // resolving or connecting; waiting for the first writable poll
  connected = 2,   // messages are sent and received
  waitclose = 3,   // disconnect asked for; queued bytes are still being sent
  error = 4,       // the poll reported a socket error; nothing is sent or received any more
};

// One client connection to a game server. Lives on the network thread only (and on the main
// thread once that thread has ended); every change is reported as a passive event.
class TCPConnect : public std::enable_shared_from_this<TCPConnect> {
 public:
  TCPConnect(TCPConnectMgr& mgr, std::int64_t connID, std::string host, int port);
  ~TCPConnect();
  TCPConnect(const TCPConnect&) = delete;
  TCPConnect& operator=(const TCPConnect&) = delete;

  std::int64_t ConnectID() const { return m_connectID; }
  ConnectState State() const { return m_state; }
  int Sock() const { return m_socket; }
  // Milliseconds since the connect started; 0 when the clock has not moved on.
  std::int64_t ConnectDuration() const;

  // Starts resolving and connecting without blocking. Enters `connecting` and the connection
  // table, or reports ConnectFail and never enters the table.
  void Open();
  // Continues Open once a background name lookup has finished.
  void UpdateResolve();
  // bActive: ended by the host or the script (no event); otherwise lost (ConnectionLost).
  void Close(bool bActive);
  // The script's disconnect: send what is queued, then close.
  void BeginClose();

  bool HasDataToSend() const { return m_sendbuf.size() > 0; }
  // Milliseconds since the script's disconnect began.
  std::int64_t CloseDuration() const;
  // The peer took too little of the queued bytes in time: closes at once, dropping them.
  void AbandonClose();
  // Complete frames wait in the receive buffer because the connection's backlog is full; the
  // socket is not read until they are cut.
  bool ParsePending() const { return m_parsePending; }
  void AddSendData(int iProtoID, std::span<const std::uint8_t> data);
  // Whole frames, framed by the main thread: queued as they are while connected.
  void AddSendFrames(std::span<const std::uint8_t> frames);

  // Poll handlers: error report, readable, writable.
  void OnPollError();
  void Recv();
  void Send();
  void Parse();

  void OnConnectOK();
  void OnConnectFail();
  void OnOccurError();
  void OnSocketClosed();

 private:
  struct Resolution;

  bool ConnectTo(const addrinfo& address);
  void FailConnect(const std::string& why);
  void FailTransfer(const std::string& what, int err);
  void Queue(NetworkBaseEvent::NetworkEventType type);
  std::string Describe() const;

  TCPConnectMgr& m_mgr;
  std::string m_host;
  int m_port = 0;
  std::int64_t m_connectID = 0;
  int m_socket = -1;
  ConnectState m_state = ConnectState::closed;
  std::int64_t m_startConnectTime = 0;  // steady clock, milliseconds
  std::int64_t m_startCloseTime = 0;    // steady clock, milliseconds
  bool m_parsePending = false;
  std::shared_ptr<Resolution> m_resolution;  // a name lookup still running
  MessageStream m_sendbuf;
  MessageStream m_recvbuf;
  std::vector<NetworkPassiveEvent> m_received;  // reused by every Parse
};

}  // namespace net
