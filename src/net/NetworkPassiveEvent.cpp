/*
 * Copies a received message's body into the event, so it no longer depends on the receive buffer,
 * and later passes it to the connection's callback.
 */
#include "net/NetworkPassiveEvent.h"

namespace net {

NetworkPassiveEvent NetworkPassiveEvent::ReceivedMessage(std::int64_t connectID, int protoId,
                                                         std::span<const std::uint8_t> msg) {
  NetworkPassiveEvent ev(NetworkEvent_ReceivedMessage, connectID);
  ev.m_iProtoID = protoId;
  ev.m_msg.assign(msg.begin(), msg.end());
  return ev;
}

void NetworkPassiveEvent::RunCallback(const NetworkCallback& callback) const {
  std::optional<std::span<const std::uint8_t>> body;
  // The span views m_msg, so a callback that keeps the bytes must copy them.
  if (m_type == NetworkEvent_ReceivedMessage) body.emplace(m_msg);
  callback(m_type, m_connectID, m_iProtoID, body);
}

}  // namespace net
