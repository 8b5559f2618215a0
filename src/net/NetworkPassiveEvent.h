#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "net/NetworkBaseEvent.h"

namespace net {

// A connection's callback, called on the main thread as callback(type, id, protoId, body): the
// body is present (possibly empty) for ReceivedMessage only, and protoId is 0 for other events.
using NetworkCallback = std::function<void(int type, std::int64_t connectID, int protoId,
                                           std::optional<std::span<const std::uint8_t>> body)>;

// Something that happened on a connection, reported from the network thread to the main thread.
class NetworkPassiveEvent : public NetworkBaseEvent {
 public:
  // Any passive event without a body.
  NetworkPassiveEvent(NetworkEventType type, std::int64_t connectID)
      : NetworkBaseEvent(type, connectID) {}
  static NetworkPassiveEvent ReceivedMessage(std::int64_t connectID, int protoId,
                                             std::span<const std::uint8_t> msg);

  // The body's length; 0 for events without one.
  std::size_t BodySize() const { return m_msg.size(); }

  // Main thread.
  void RunCallback(const NetworkCallback& callback) const;

 private:
  int m_iProtoID = 0;
  std::vector<std::uint8_t> m_msg;
};

}  // namespace net
