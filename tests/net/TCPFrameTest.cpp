/*
 * Checks the framing code on in-memory streams, without sockets: Append writes frames to a stream
 * and Cut takes complete ones off its front. The helpers turn lists of protocol id and body into
 * wire bytes and collect what Cut hands out into the same form, so input and output compare
 * directly. Several tests call Cut repeatedly on one stream, because what an earlier call leaves
 * there is what the next one starts from.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "net/TCPFrame.h"

namespace {

using net::MessageStream;
using net::TCPFrame;
using Bytes = std::vector<std::uint8_t>;
using Frame = std::pair<int, Bytes>;

struct Cut {
  std::vector<Frame> frames;
  TCPFrame::CutResult result;
};

// Copies each body out of its span. The callback returns nothing, so only the data can end the
// cut; a callback that returns bool can also pause it.
Cut CutAll(MessageStream& s) {
  Cut cut;
  cut.result = TCPFrame::Cut(s, [&](int proto, std::span<const std::uint8_t> body) {
    cut.frames.emplace_back(proto, Bytes(body.begin(), body.end()));
  });
  return cut;
}

Bytes Framed(const std::vector<Frame>& frames) {
  MessageStream s;
  for (const auto& [proto, body] : frames) TCPFrame::Append(s, proto, body);
  return s.getBytes();
}

TEST(TCPFrame, AppendWritesLengthThenProtocolIdLittleEndian) {
  EXPECT_EQ(Framed({{0x0102, {}}}), (Bytes{4, 0, 0x02, 0x01}));
  EXPECT_EQ(Framed({{70000, {9}}}), (Bytes{5, 0, 0x70, 0x11, 9}));  // 70000 travels as 4464
  // The largest body makes a frame of 65535 bytes, the highest value the length field can hold,
  // hence 0xFF twice.
  const Bytes largest = Framed({{1, Bytes(TCPFrame::kMaxBodySize, 0)}});
  ASSERT_EQ(largest.size(), 65535u);
  EXPECT_EQ(largest[0], 0xFF);
  EXPECT_EQ(largest[1], 0xFF);
}

TEST(TCPFrame, ReassemblesFramesSplitAtEveryByte) {
  const std::vector<Frame> frames = {{7, {}}, {65535, {1, 2, 3}}, {0, Bytes(300, 0xEE)}};
  const Bytes wire = Framed(frames);
  // The wire is 4 + 7 + 304 = 315 bytes. Both ends are included, so one of the two pushes is empty
  // at split 0 and at split 315.
  for (std::size_t split = 0; split <= wire.size(); ++split) {
    MessageStream s;
    s.push_bytes(std::span(wire).first(split));
    Cut first = CutAll(s);
    s.push_bytes(std::span(wire).subspan(split));
    Cut second = CutAll(s);
    first.frames.insert(first.frames.end(), second.frames.begin(), second.frames.end());
    EXPECT_EQ(first.frames, frames) << "split at " << split;
    EXPECT_EQ(s.size(), 0);
  }
  MessageStream s;
  std::vector<Frame> seen;
  for (std::uint8_t b : wire) {
    s.push_byte(b);
    // The loop range binds to a member of the returned Cut, which keeps that temporary alive until
    // the loop ends.
    for (Frame& f : CutAll(s).frames) seen.push_back(std::move(f));
  }
  EXPECT_EQ(seen, frames);
}

TEST(TCPFrame, IncompleteFrameWaitsAndKeepsItsBytes) {
  Bytes wire = Framed({{1, {1}}, {2, Bytes(10, 2)}});
  wire.pop_back();
  MessageStream s;
  s.push_bytes(wire);
  const Cut cut = CutAll(s);
  EXPECT_EQ(cut.result, TCPFrame::CutResult::NeedMore);
  EXPECT_EQ(cut.frames, (std::vector<Frame>{{1, {1}}}));
  // The first frame's 5 bytes are gone, and the 13 present bytes of the 14-byte second frame
  // remain. Reading 14 next shows that a failed attempt leaves the length field to be read again.
  EXPECT_EQ(s.getBytes(), Bytes(wire.begin() + 5, wire.end()));
  EXPECT_EQ(s.pull_ushort(), 14);  // the cursor is back at the front
}

TEST(TCPFrame, CutPausedByTheCallbackKeepsTheRestForTheNextCut) {
  const std::vector<Frame> frames = {{1, {1}}, {2, {}}, {3, Bytes(5, 3)}};
  MessageStream s;
  s.push_bytes(Framed(frames));
  std::vector<Frame> seen;
  const auto two = [&](int proto, std::span<const std::uint8_t> body) {
    seen.emplace_back(proto, Bytes(body.begin(), body.end()));
    // True after the first frame, false after the second. The frame that brings the false is
    // already consumed, so only the third is left in the stream.
    return seen.size() < 2;
  };
  EXPECT_EQ(TCPFrame::Cut(s, two), TCPFrame::CutResult::Paused);
  EXPECT_EQ(seen, (std::vector<Frame>(frames.begin(), frames.begin() + 2)));
  EXPECT_EQ(s.getBytes(), Framed({frames[2]}));
  const Cut rest = CutAll(s);
  // Running out of data gives NeedMore even when the stream ends exactly on a frame boundary.
  EXPECT_EQ(rest.result, TCPFrame::CutResult::NeedMore);
  EXPECT_EQ(rest.frames, (std::vector<Frame>{frames[2]}));
  EXPECT_EQ(s.size(), 0);
}

TEST(TCPFrame, LengthBelowHeaderSizeIsABrokenStream) {
  for (std::uint8_t length = 0; length < 4; ++length) {
    Bytes wire = Framed({{3, {8}}});
    const Bytes bad = {length, 0, 1, 0, 5, 5};
    wire.insert(wire.end(), bad.begin(), bad.end());
    MessageStream s;
    s.push_bytes(wire);
    const Cut cut = CutAll(s);
    EXPECT_EQ(cut.result, TCPFrame::CutResult::BadLength) << int(length);
    EXPECT_EQ(cut.frames, (std::vector<Frame>{{3, {8}}}));  // what came before still counts
    // The bad frame stays in the stream from its length field on; Cut does not try to skip it.
    EXPECT_EQ(s.getBytes(), bad);
  }
}

}  // namespace
