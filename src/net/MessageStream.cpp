/*
 * Stores bytes in a vector whose length is the capacity, while m_size counts the valid bytes at
 * its front and m_pos marks where the next pull reads. Writers go through reserve, which grows the
 * storage, and then raise m_size; pulls move only m_pos. The replace and insert overloads each
 * funnel into one span version that checks the ranges. Removing or replacing bytes leaves m_pos
 * alone, so the owner pairs such calls with reset_pos when reading should start over.
 */
#include "net/MessageStream.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "net/MessageStreamException.h"

namespace net {
namespace {

constexpr int kMinCapacity = 16;
constexpr int kMaxCapacity = 1 << 30;

// [pos, pos + size) must lie within [0, length).
void CheckRange(int pos, int size, std::size_t length) {
  // The signs are tested first, so the sum is taken in size_t and cannot wrap as an int sum could.
  // An empty range at the very end passes: pos 5, size 0, length 5.
  if (pos < 0 || size < 0 || std::size_t(pos) + std::size_t(size) > length) {
    throw std::out_of_range("MessageStream: range outside the data");
  }
}

}  // namespace

MessageStream::MessageStream() : m_buffer(roundup(DEFAULT_SIZE)) {}

MessageStream::MessageStream(int size) : m_buffer(roundup(size)) {}

// Copies only the valid bytes; the copy's cursor starts at 0 whatever that of `rhs` is.
MessageStream::MessageStream(const MessageStream& rhs) : m_buffer(roundup(rhs.m_size)) {
  replace(rhs);
}

// The clamp keeps the cast to int in range; a span above the limit is then refused by replace with
// length_error.
MessageStream::MessageStream(std::span<const std::uint8_t> rhs)
    : m_buffer(roundup(static_cast<int>(std::min<std::size_t>(rhs.size(), kMaxCapacity)))) {
  replace(rhs);
}

MessageStream& MessageStream::clear() {
  m_size = 0;
  return *this;
}

MessageStream& MessageStream::init() {
  m_bBigEndian = false;
  return *this;
}

std::vector<std::uint8_t> MessageStream::roundup(int size) {
  if (size < 0 || size > kMaxCapacity) throw std::length_error("MessageStream: bad capacity");
  // Doubles from 16, so 100 gives 16, 32, 64, 128. The limit is itself a power of two, so the
  // shift never overflows int.
  int capacity = kMinCapacity;
  while (capacity < size) capacity <<= 1;
  return std::vector<std::uint8_t>(std::size_t(capacity));
}

MessageStream& MessageStream::reserve(int size) {
  if (capacity() >= size) return *this;
  // The new storage is complete before m_buffer changes, so a failed allocation leaves the stream
  // as it was. Growth invalidates spans taken earlier from buffer() or data().
  std::vector<std::uint8_t> grown = roundup(size);
  std::memcpy(grown.data(), m_buffer.data(), std::size_t(m_size));
  m_buffer = std::move(grown);
  return *this;
}

MessageStream& MessageStream::reset_pos() {
  m_pos = 0;
  return *this;
}

MessageStream& MessageStream::replace(std::span<const std::uint8_t> data, int pos, int size) {
  CheckRange(pos, size, data.size());
  reserve(size);
  // memmove: `data` may be this stream's own storage (which then needs no growth).
  if (size > 0) std::memmove(m_buffer.data(), data.data() + pos, std::size_t(size));
  m_size = size;
  return *this;
}

MessageStream& MessageStream::replace(const MessageStream& data, int pos, int size) {
  return replace(data.buffer(), pos, size);
}

MessageStream& MessageStream::replace(std::span<const std::uint8_t> data) {
  if (data.size() > std::size_t(kMaxCapacity)) throw std::length_error("MessageStream: too large");
  return replace(data, 0, static_cast<int>(data.size()));
}

MessageStream& MessageStream::replace(const MessageStream& data) {
  return replace(data.buffer(), 0, data.m_size);
}

MessageStream& MessageStream::erase(int from, int to) {
  // The range is half-open, and `to` below `from` gives a negative size, which throws. With 10
  // valid bytes, erase(0, 4) moves the last 6 to the front and leaves size 6.
  CheckRange(from, to - from, std::size_t(m_size));
  std::memmove(m_buffer.data() + from, m_buffer.data() + to, std::size_t(m_size - to));
  m_size -= to - from;
  return *this;
}

MessageStream& MessageStream::insert(int from, std::span<const std::uint8_t> data, int pos,
                                     int size) {
  // `from` may equal m_size, which makes the insert an append; push_bytes relies on this.
  CheckRange(from, 0, std::size_t(m_size));
  CheckRange(pos, size, data.size());
  // Written as a subtraction because m_size + size could overflow int.
  if (size > kMaxCapacity - m_size) throw std::length_error("MessageStream: too large");
  if (size == 0) return *this;
  const std::uint8_t* source = data.data() + pos;
  const std::uint8_t* own = m_buffer.data();
  // std::less orders even pointers into unrelated arrays, where a plain < gives no guaranteed
  // result.
  if (!std::less<>{}(source, own) && std::less<>{}(source, own + m_buffer.size())) {
    // Inserting from our own storage: copy first, growth and the shift would move the source.
    const std::vector<std::uint8_t> copy(source, source + size);
    // Recurses only once, as the copy lies outside m_buffer.
    return insert(from, copy, 0, size);
  }
  reserve(m_size + size);
  std::uint8_t* base = m_buffer.data();
  // Opens the gap with memmove because the ranges can overlap. With 5 valid bytes, inserting 3 at
  // 2 moves bytes 2..4 to 5..7 and then fills 2..4.
  std::memmove(base + from + size, base + from, std::size_t(m_size - from));
  std::memcpy(base + from, source, std::size_t(size));
  m_size += size;
  return *this;
}

MessageStream& MessageStream::insert(int from, const MessageStream& data, int pos, int size) {
  return insert(from, data.buffer(), pos, size);
}

MessageStream& MessageStream::insert(int from, std::span<const std::uint8_t> data) {
  if (data.size() > std::size_t(kMaxCapacity)) throw std::length_error("MessageStream: too large");
  return insert(from, data, 0, static_cast<int>(data.size()));
}

MessageStream& MessageStream::insert(int from, const MessageStream& data) {
  return insert(from, data.buffer(), 0, data.m_size);
}

std::vector<std::uint8_t> MessageStream::getBytes() const {
  return std::vector<std::uint8_t>(m_buffer.begin(), m_buffer.begin() + m_size);
}

std::uint8_t MessageStream::getByte(int pos) const {
  CheckRange(pos, 1, m_buffer.size());
  return m_buffer[std::size_t(pos)];
}

MessageStream& MessageStream::setByte(int pos, std::uint8_t b) {
  // The bound is the storage, not m_size; a byte set past size() does not become valid until
  // commit covers it.
  CheckRange(pos, 1, m_buffer.size());
  m_buffer[std::size_t(pos)] = b;
  return *this;
}

MessageStream& MessageStream::commit(int count) {
  CheckRange(m_size, count, m_buffer.size());
  m_size += count;
  return *this;
}

MessageStream& MessageStream::push_back(std::uint8_t data) {
  reserve(m_size + 1);
  m_buffer[std::size_t(m_size++)] = data;
  return *this;
}

MessageStream& MessageStream::push_byte(std::uint8_t v) {
  return push_back(v);
}

std::uint8_t MessageStream::pull_byte() {
  // Throws before the cursor moves, so a failed pull_byte consumes nothing.
  if (m_pos + 1 > m_size) throw MessageStreamException();
  return m_buffer[std::size_t(m_pos++)];
}

MessageStream& MessageStream::push_ushort(std::uint16_t v) {
  const auto low = static_cast<std::uint8_t>(v & 0xFF);
  const auto high = static_cast<std::uint8_t>(v >> 8);
  // In little-endian order 0x1234 is stored as 0x34, 0x12.
  push_back(m_bBigEndian ? high : low);
  return push_back(m_bBigEndian ? low : high);
}

std::uint16_t MessageStream::pull_ushort() {
  // Two statements fix the read order; calls inside one expression could run in either order.
  const std::uint8_t first = pull_byte();
  const std::uint8_t second = pull_byte();
  return m_bBigEndian ? static_cast<std::uint16_t>(first * 256 + second)
                      : static_cast<std::uint16_t>(first + 256 * second);
}

MessageStream& MessageStream::push_bytes(std::span<const std::uint8_t> v) {
  return insert(m_size, v);
}

std::vector<std::uint8_t> MessageStream::pull_bytes(int len) {
  if (len < 0) throw std::out_of_range("MessageStream: negative length");
  // Too few bytes is a stream condition with its own exception, unlike a negative length. The
  // 64-bit sum cannot overflow for a huge len.
  if (std::int64_t(m_pos) + len > m_size) throw MessageStreamException();
  std::vector<std::uint8_t> out(m_buffer.begin() + m_pos, m_buffer.begin() + m_pos + len);
  m_pos += len;
  return out;
}

}  // namespace net
