// The frame cutter fed arbitrary bytes in arbitrary chunks must cut exactly the frames that a
// plain reference cutter finds in the whole input, never look outside the valid bytes, and keep
// exactly the bytes it has not cut.
//
// Input: 8 bytes choosing the chunk sizes (1 + byte, cycled), then the stream itself.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

#include "net/MessageStream.h"
#include "net/TCPFrame.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Frame = std::pair<int, Bytes>;

struct Reference {
  std::vector<Frame> frames;
  std::size_t consumed = 0;
  bool broken = false;
};

Reference CutByHand(std::span<const std::uint8_t> s) {
  Reference r;
  while (s.size() - r.consumed >= 4) {
    const std::uint8_t* h = s.data() + r.consumed;
    const std::size_t length = h[0] + 256u * h[1];
    if (length < 4) {
      r.broken = true;
      break;
    }
    if (s.size() - r.consumed < length) break;
    r.frames.emplace_back(h[2] + 256 * h[3], Bytes(h + 4, h + length));
    r.consumed += length;
  }
  return r;
}

void Require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const std::span<const std::uint8_t> chunks(data, 8);
  const std::span<const std::uint8_t> stream(data + 8, size - 8);
  const Reference expected = CutByHand(stream);

  net::MessageStream buffer;
  std::vector<Frame> frames;
  std::size_t fed = 0;
  bool broken = false;
  for (std::size_t i = 0; fed < stream.size() && !broken; ++i) {
    const std::size_t n = std::min<std::size_t>(1 + chunks[i % 8], stream.size() - fed);
    buffer.push_bytes(stream.subspan(fed, n));
    fed += n;
    const std::span<const std::uint8_t> valid = buffer.data();
    broken = net::TCPFrame::Cut(buffer, [&](int proto, std::span<const std::uint8_t> body) {
               Require(body.data() >= valid.data() &&
                       body.data() + body.size() <= valid.data() + valid.size());
               frames.emplace_back(proto, Bytes(body.begin(), body.end()));
             }) == net::TCPFrame::CutResult::BadLength;
  }
  Require(frames == expected.frames);
  Require(broken == expected.broken);
  // What is left is everything fed after the last cut frame.
  const Bytes left = buffer.getBytes();
  Require(left == Bytes(stream.begin() + expected.consumed, stream.begin() + fed));
  return 0;
}
