#include "net/NetworkActiveEvent.h"

#include <iterator>
#include <memory>
#include <utility>

#include "net/TCPConnect.h"
#include "net/TCPConnectMgr.h"
#include "net/TCPFrame.h"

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
                                                   std::span<const std::uint8_t> msg) {
  NetworkActiveEvent ev(NetworkEvent_SendMessage, connectID);
  ev.m_iProtocolID = protoId;
  ev.m_msg.assign(msg.begin(), msg.end());
  return ev;
}

NetworkActiveEvent NetworkActiveEvent::SendFrames(std::int64_t connectID) {
  NetworkActiveEvent ev(NetworkEvent_SendMessage, connectID);
  ev.m_framed = true;
  return ev;
}

void NetworkActiveEvent::AppendFrame(int protoId, std::span<const std::uint8_t> body) {
  const std::size_t length = body.size() + TCPFrame::kHeaderSize;
  const std::uint8_t header[TCPFrame::kHeaderSize] = {
      std::uint8_t(length), std::uint8_t(length >> 8), std::uint8_t(protoId),
      std::uint8_t(protoId >> 8)};
  m_msg.insert(m_msg.end(), std::begin(header), std::end(header));
  m_msg.insert(m_msg.end(), body.begin(), body.end());
}

void NetworkActiveEvent::HandleEvent(TCPConnectMgr& mgr) {
  switch (m_type) {
    case NetworkEvent_StartConnect:
      std::make_shared<TCPConnect>(mgr, m_connectID, std::move(m_host), m_port)->Open();
      break;
    case NetworkEvent_Disconnect:
      if (const auto conn = mgr.FindTCPConnect(m_connectID)) conn->BeginClose();
      break;
    case NetworkEvent_SendMessage:
      if (const auto conn = mgr.FindTCPConnect(m_connectID)) {
        if (m_framed) {
          conn->AddSendFrames(m_msg);
        } else {
          conn->AddSendData(m_iProtocolID, m_msg);
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace net
