#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "net/MessageStream.h"

namespace net {

// The frame on the wire, the same in both directions, frames back to back:
// [16-bit little-endian total length = 4 + body length][16-bit little-endian protocol id][body].
class TCPFrame {
 public:
  static constexpr int kHeaderSize = 4;
  static constexpr int kMaxFrameSize = 65535;
  static constexpr int kMaxBodySize = kMaxFrameSize - kHeaderSize;

  enum class CutResult { NeedMore, BadLength, Paused };

  // Appends one frame. The body must hold at most kMaxBodySize bytes; the protocol id travels as
  // its low 16 bits.
  static void Append(MessageStream& stream, int protoId, std::span<const std::uint8_t> body);

  // Cuts every complete frame at the front of `stream` and calls onFrame(int protoId, body) for
  // each, in order; the body views the stream and is valid during the call only, which must not
  // touch the stream. The consumed bytes are then dropped in one move and the cursor reset.
  // Cutting stops at a frame that has not fully arrived (NeedMore) or at a length field below the
  // header size, which can never be cut (BadLength; that header stays at the front). An onFrame
  // that returns bool stops the cut by returning false (Paused; the rest stays for a later cut).
  template <typename OnFrame>
  static CutResult Cut(MessageStream& stream, OnFrame&& onFrame);
};

template <typename OnFrame>
TCPFrame::CutResult TCPFrame::Cut(MessageStream& stream, OnFrame&& onFrame) {
  const std::span<const std::uint8_t> bytes = stream.data();
  std::size_t offset = 0;
  CutResult result = CutResult::NeedMore;
  while (bytes.size() - offset >= std::size_t(kHeaderSize)) {
    const std::uint8_t* header = bytes.data() + offset;
    const std::size_t length = header[0] | (std::size_t(header[1]) << 8);
    if (length < std::size_t(kHeaderSize)) {
      result = CutResult::BadLength;
      break;
    }
    if (bytes.size() - offset < length) break;
    const int protoId = header[2] | (header[3] << 8);
    const std::span<const std::uint8_t> body =
        bytes.subspan(offset + kHeaderSize, length - kHeaderSize);
    offset += length;
    if constexpr (std::is_same_v<std::invoke_result_t<OnFrame&, int, std::span<const std::uint8_t>>,
                                 bool>) {
      if (!onFrame(protoId, body)) {
        result = CutResult::Paused;
        break;
      }
    } else {
      onFrame(protoId, body);
    }
  }
  if (offset > 0) stream.erase(0, static_cast<int>(offset));
  stream.reset_pos();
  return result;
}

}  // namespace net
