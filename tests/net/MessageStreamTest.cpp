/*
 * Pins down the behaviour of a byte stream that appends at its end and reads through a separate
 * cursor. Three quantities matter throughout: the storage capacity, the number of valid bytes and
 * the cursor position. Pulls move only the cursor, edits change the valid bytes, and the capacity
 * grows in powers of two. The tests also fix which failures leave the stream unchanged.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "net/MessageStream.h"
#include "net/MessageStreamException.h"

namespace {

using net::MessageStream;
using net::MessageStreamException;
using Bytes = std::vector<std::uint8_t>;

// Gives the bytes that count as content, independent of the cursor and without the unused storage
// behind them.
Bytes Valid(const MessageStream& s) {
  return s.getBytes();
}

TEST(MessageStream, NewStreamIsEmptyWithDefaultCapacity) {
  MessageStream s;
  EXPECT_EQ(s.size(), 0);
  EXPECT_EQ(s.capacity(), 128);
  EXPECT_THROW(s.pull_byte(), MessageStreamException);
  EXPECT_TRUE(s.pull_bytes(0).empty());
}

// Requests round up to the next power of two with a floor of 16: 16 stays 16, 17 becomes 32 and
// 129 becomes 256. roundup returns a zeroed buffer of that size, not a number.
TEST(MessageStream, CapacityIsThePowerOfTwoAtLeastSixteen) {
  const struct {
    int requested;
    int capacity;
  } cases[] = {{0, 16}, {1, 16}, {16, 16}, {17, 32}, {100, 128}, {128, 128}, {129, 256}};
  for (const auto& c : cases) {
    EXPECT_EQ(MessageStream(c.requested).capacity(), c.capacity) << c.requested;
    EXPECT_EQ(MessageStream::roundup(c.requested).size(), std::size_t(c.capacity)) << c.requested;
  }
  EXPECT_EQ(MessageStream::roundup(40), Bytes(64, 0));
}

// A reserve of 100 fits in the default 128 and changes nothing, while 200 moves to 256. Shorter
// content or a clear then leaves the larger storage in place.
TEST(MessageStream, ReserveGrowsByTheRuleKeepsBytesAndNeverShrinks) {
  MessageStream s;
  s.push_bytes(Bytes{1, 2, 3});
  s.reserve(100);
  EXPECT_EQ(s.capacity(), 128);
  s.reserve(200);
  EXPECT_EQ(s.capacity(), 256);
  EXPECT_EQ(Valid(s), (Bytes{1, 2, 3}));
  s.replace(Bytes{9});
  s.clear();
  EXPECT_EQ(s.capacity(), 256);
}

TEST(MessageStream, UshortIsLittleEndian) {
  MessageStream s;
  s.push_ushort(0x1234).push_ushort(0xFFFF);
  EXPECT_EQ(Valid(s), (Bytes{0x34, 0x12, 0xFF, 0xFF}));
  EXPECT_EQ(s.pull_ushort(), 0x1234);
  EXPECT_EQ(s.pull_ushort(), 0xFFFF);
}

TEST(MessageStream, FailedPullLeavesStreamAsBeforeThatPull) {
  MessageStream s;
  s.push_bytes(Bytes{1, 2, 3});
  EXPECT_EQ(s.pull_byte(), 1);
  // Two bytes are left, so asking for three throws without moving the cursor, and the next pull
  // still gets both.
  EXPECT_THROW(s.pull_bytes(3), MessageStreamException);
  EXPECT_EQ(s.pull_bytes(2), (Bytes{2, 3}));
  EXPECT_TRUE(s.pull_bytes(0).empty());  // at the end: empty, no throw
  EXPECT_THROW(s.pull_byte(), MessageStreamException);
  EXPECT_EQ(Valid(s), (Bytes{1, 2, 3}));  // pulls never remove bytes
}

// Unlike a failed pull_bytes, a failed pull_ushort can move the cursor, because its first byte is
// already consumed. Code that wants to retry has to put the cursor back itself.
TEST(MessageStream, UshortWithOneByteLeftConsumesThatByteThenThrows) {
  MessageStream s;
  s.push_bytes(Bytes{0xAB});
  EXPECT_THROW(s.pull_ushort(), MessageStreamException);
  EXPECT_THROW(s.pull_byte(), MessageStreamException);  // the first half did advance
  s.reset_pos();
  EXPECT_EQ(s.pull_byte(), 0xAB);
}

// The cursor stays at 2 while the content is emptied. After three new bytes are pushed the next
// pull therefore reads index 2, which is 9; reading from the start would need reset_pos.
TEST(MessageStream, ClearKeepsTheCursor) {
  MessageStream s;
  s.push_bytes(Bytes{1, 2, 3});
  s.pull_bytes(2);
  s.clear();
  EXPECT_EQ(s.size(), 0);
  s.push_bytes(Bytes{7, 8, 9});
  EXPECT_EQ(s.pull_byte(), 9);
}

TEST(MessageStream, EraseFrontThenResetLeavesTheFollowingBytes) {
  MessageStream s;
  s.push_bytes(Bytes{1, 2, 3, 4, 5});
  s.pull_bytes(2);
  // Erasing leaves the cursor alone, so it has to be reset to read the bytes that moved to the
  // front.
  s.erase(0, 2).reset_pos();
  EXPECT_EQ(Valid(s), (Bytes{3, 4, 5}));
  EXPECT_EQ(s.pull_byte(), 3);
  // The second argument is an exclusive end, not a count: 1, 2 removes only the byte at index 1.
  s.erase(1, 2);
  EXPECT_EQ(Valid(s), (Bytes{3, 5}));
}

TEST(MessageStream, InsertShiftsLaterBytesAndAppendsAtTheEnd) {
  MessageStream s(0);
  s.push_bytes(Bytes{1, 5});
  // The last two arguments are an offset and a count in the source, so 1, 3 takes 2, 3, 4 and
  // leaves out both nines.
  s.insert(1, Bytes{9, 2, 3, 4, 9}, 1, 3);
  EXPECT_EQ(Valid(s), (Bytes{1, 2, 3, 4, 5}));
  s.insert(s.size(), Bytes{6});
  s.insert(0, Bytes{});
  EXPECT_EQ(Valid(s), (Bytes{1, 2, 3, 4, 5, 6}));
  const Bytes big(40, 7);
  s.insert(3, big);
  // 6 bytes plus 40 make 46, which needs a capacity of 64. The old byte at index 3 moves to 43,
  // and index 2 is untouched.
  EXPECT_EQ(s.size(), 46);
  EXPECT_EQ(s.capacity(), 64);
  EXPECT_EQ(s.getByte(2), 3);
  EXPECT_EQ(s.getByte(43), 4);
}

TEST(MessageStream, InsertFromItselfDuplicatesItsValidBytes) {
  MessageStream s(0);
  // Sixteen bytes fill the smallest storage exactly, so the insert below has to grow.
  s.push_bytes(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  s.insert(0, s);  // needs growth while reading its own storage
  EXPECT_EQ(s.size(), 32);
  EXPECT_EQ(s.getByte(0), 1);
  EXPECT_EQ(s.getByte(16), 1);
  EXPECT_EQ(s.getByte(31), 16);
  s.insert(1, s, 2, 1);
  EXPECT_EQ(s.getByte(1), 3);
}

TEST(MessageStream, ReplaceAndCopiesTakeOnlyValidBytes) {
  MessageStream source;
  source.push_bytes(Bytes{1, 2, 3, 4});
  source.pull_byte();
  const MessageStream copy(source);
  EXPECT_EQ(Valid(copy), (Bytes{1, 2, 3, 4}));
  // The copy is sized for its four bytes, not for the source's capacity of 128, and the source's
  // cursor at 1 does not cut off its first byte.
  EXPECT_EQ(copy.capacity(), 16);

  MessageStream s;
  s.push_bytes(Bytes(50, 0));
  s.replace(source, 1, 2);
  EXPECT_EQ(Valid(s), (Bytes{2, 3}));
  s.replace(source);
  EXPECT_EQ(Valid(s), (Bytes{1, 2, 3, 4}));
  s.replace(Bytes{8, 9}, 1, 1);
  EXPECT_EQ(Valid(s), (Bytes{9}));
  EXPECT_EQ(Valid(MessageStream(Bytes{5, 6})), (Bytes{5, 6}));
}

TEST(MessageStream, BufferIsStorageAndBytesAreAbsolute) {
  MessageStream s;
  s.push_byte(1).push_back(2);
  EXPECT_EQ(s.buffer().size(), 128u);
  // Writing by index does not extend the content, so the size stays 2 although byte 100 is set.
  s.setByte(100, 42);  // beyond the valid bytes, inside storage
  EXPECT_EQ(s.getByte(100), 42);
  EXPECT_EQ(s.size(), 2);
  s.pull_byte();
  EXPECT_EQ(s.getByte(0), 1);  // independent of the cursor
}

TEST(MessageStream, RangesOutsideTheDataThrowAndChangeNothing) {
  MessageStream s;
  s.push_bytes(Bytes{1, 2, 3});
  EXPECT_THROW(s.erase(2, 4), std::out_of_range);
  EXPECT_THROW(s.erase(2, 1), std::out_of_range);
  EXPECT_THROW(s.insert(4, Bytes{1}), std::out_of_range);
  EXPECT_THROW(s.insert(0, Bytes{1, 2}, 1, 2), std::out_of_range);
  EXPECT_THROW(s.replace(Bytes{1, 2}, -1, 1), std::out_of_range);
  // getByte is bounded by the storage, so with three valid bytes the first refused index is 128,
  // not 3.
  EXPECT_THROW(s.getByte(128), std::out_of_range);
  EXPECT_THROW(s.setByte(-1, 0), std::out_of_range);
  EXPECT_THROW(s.pull_bytes(-1), std::out_of_range);
  EXPECT_THROW(MessageStream(-1), std::length_error);
  EXPECT_EQ(Valid(s), (Bytes{1, 2, 3}));
  EXPECT_EQ(s.pull_byte(), 1);
}

// Bytes written directly into the buffer become content only through commit, which adds its count
// to the size: 1 + 2 = 3. A count that would pass the storage throws and leaves the size as it
// was.
TEST(MessageStream, CommitAcceptsBytesWrittenIntoStorage) {
  MessageStream s;
  s.push_byte(1);
  s.reserve(3);
  s.buffer()[1] = 2;
  s.buffer()[2] = 3;
  s.commit(2);
  EXPECT_EQ(Valid(s), (Bytes{1, 2, 3}));
  EXPECT_THROW(s.commit(200), std::out_of_range);
  EXPECT_EQ(s.size(), 3);
}

}  // namespace
