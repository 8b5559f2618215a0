/*
 * Builds main-thread requests through factories that fill only the fields their type uses, and
 * carries them out on the network thread by switching on that type. Disconnects and sends look the
 * connection up by id and do nothing when it is not found.
 */
#include "net/NetworkActiveEvent.h"

#include <memory>
#include <utility>

#include "net/TCPConnect.h"
#include "net/TCPConnectMgr.h"

namespace net {

NetworkActiveEvent NetworkActiveEvent::StartConnect(std::int64_t connectID, std::string host,
                                                    int port) {
  NetworkActiveEvent ev(NetworkEvent_StartConnect, connectID);
  ev.m_host = std::move(host);
  ev.m_port = port;
  return ev;
}

NetworkActiveEvent NetworkActiveEvent::Disconnect(std::int64_t connectID) {
  return NetworkActiveEvent(NetworkEvent_Disconnect, connectID);
}

NetworkActiveEvent NetworkActiveEvent::SendMessage(std::int64_t connectID, int protoId,
                                                   std::vector<std::uint8_t> msg) {
  NetworkActiveEvent ev(NetworkEvent_SendMessage, connectID);
  ev.m_iProtocolID = protoId;
  ev.m_msg = std::move(msg);
  return ev;
}

void NetworkActiveEvent::HandleEvent(TCPConnectMgr& mgr) {
  switch (m_type) {
    case NetworkEvent_StartConnect:
      // Open calls shared_from_this, so the object must be owned by a shared_ptr. Open adds it to
      // the manager once the attempt is under way; after an early failure it dies with this
      // statement.
      std::make_shared<TCPConnect>(mgr, m_connectID, std::move(m_host), m_port)->Open();
      break;
    case NetworkEvent_Disconnect:
      if (const auto conn = mgr.FindTCPConnect(m_connectID)) conn->BeginClose();
      break;
    case NetworkEvent_SendMessage:
      if (const auto conn = mgr.FindTCPConnect(m_connectID)) {
        conn->AddSendData(m_iProtocolID, m_msg);
      }
      break;
    default:
      break;
  }
}

}  // namespace net
