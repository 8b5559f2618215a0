/*
 * Writes outgoing frames into a byte stream: a 10-byte body gives a length field of 14, then id
 * and body.
 */
#include "net/TCPFrame.h"

namespace net {

void TCPFrame::Append(MessageStream& stream, int protoId, std::span<const std::uint8_t> body) {
  const int length = kHeaderSize + static_cast<int>(body.size());
  stream.reserve(stream.size() + length);
  stream.push_ushort(static_cast<std::uint16_t>(length))
      .push_ushort(static_cast<std::uint16_t>(protoId & 0xFFFF))
      .push_bytes(body);
}

}  // namespace net
