#pragma once

#include <cstdint>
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
  static NetworkActiveEvent SendMessage(std::int64_t connectID, int protoId,
                                        std::vector<std::uint8_t> msg);

  // Network thread. Runs once; may move the event's host and body out.
  void HandleEvent(TCPConnectMgr& mgr);

 private:
  NetworkActiveEvent(NetworkEventType type, std::int64_t connectID)
      : NetworkBaseEvent(type, connectID) {}

  std::string m_host;
  int m_port = 0;
  int m_iProtocolID = 0;
  std::vector<std::uint8_t> m_msg;
};

}  // namespace net
