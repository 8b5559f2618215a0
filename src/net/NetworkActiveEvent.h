#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/NetworkBaseEvent.h"

namespace net {

class TCPConnectMgr;

// A request from the main thread, handled on the network thread.
class NetworkActiveEvent : public NetworkBaseEvent {
 public:
  static NetworkActiveEvent StartConnect(std::int64_t connectID, std::string host, int port);
  static NetworkActiveEvent Disconnect(std::int64_t connectID);
  // One message as it was given; the network thread frames it (or refuses it, if too long).
  static NetworkActiveEvent SendMessage(std::int64_t connectID, int protoId,
                                        std::span<const std::uint8_t> msg);
  // Messages already framed on the main thread, sent as one block; AppendFrame adds one more.
  static NetworkActiveEvent SendFrames(std::int64_t connectID);
  bool SendsFramesTo(std::int64_t connectID) const {
    return m_framed && m_connectID == connectID;
  }
  // The body must hold at most TCPFrame::kMaxBodySize bytes.
  void AppendFrame(int protoId, std::span<const std::uint8_t> body);

  // Network thread. Runs once; may move the event's host and body out.
  void HandleEvent(TCPConnectMgr& mgr);

 private:
  NetworkActiveEvent(NetworkEventType type, std::int64_t connectID)
      : NetworkBaseEvent(type, connectID) {}

  std::string m_host;
  int m_port = 0;
  int m_iProtocolID = 0;
  bool m_framed = false;
  std::vector<std::uint8_t> m_msg;  // the body, or the frames of a SendFrames event
};

}  // namespace net
