#pragma once

#include <cstdint>

namespace net {

// What every event between the main thread and the network thread carries.
class NetworkBaseEvent {
 public:
  // The numbers are part of the script interface (the callback's first argument).
  enum NetworkEventType : std::int32_t {
    NetworkEvent_None = 0,
    // Active: main thread -> network thread.
    NetworkEvent_StartConnect = 1,
    NetworkEvent_Disconnect = 2,
    NetworkEvent_SendMessage = 3,
    // Passive: network thread -> main thread.
    NetworkEvent_ConnectOK = 4,
    NetworkEvent_ConnectFail = 5,
    NetworkEvent_ConnectionLost = 6,
    NetworkEvent_ConnectionError = 7,
    NetworkEvent_ReceivedMessage = 8,
    NetworkEvent_SocketClosed = 9,
  };

  NetworkEventType EventType() const { return m_type; }
  std::int64_t ConnectID() const { return m_connectID; }

 protected:
  NetworkBaseEvent(NetworkEventType type, std::int64_t connectID)
      : m_type(type), m_connectID(connectID) {}

  NetworkEventType m_type = NetworkEvent_None;
  std::int64_t m_connectID = -1;
};

}  // namespace net
