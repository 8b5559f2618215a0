#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace net {

// Growable byte buffer with a read cursor: the send and receive buffers of a TCP connection.
// 16-bit values are little-endian. Pulls only move the cursor; the owner drops consumed bytes
// itself with erase() and reset_pos(). Index and length arguments outside the buffer throw
// std::out_of_range instead of touching memory they do not own.
class MessageStream {
 public:
  static constexpr int DEFAULT_SIZE = 128;

  MessageStream();
  explicit MessageStream(int size);
  MessageStream(const MessageStream& rhs);
  explicit MessageStream(std::span<const std::uint8_t> rhs);
  MessageStream& operator=(const MessageStream&) = delete;

  int size() const { return m_size; }
  int capacity() const { return static_cast<int>(m_buffer.size()); }

  MessageStream& clear();
  MessageStream& init();
  // A zero-filled array of the smallest power of two that is >= size and >= 16.
  static std::vector<std::uint8_t> roundup(int size);
  MessageStream& reserve(int size);
  MessageStream& reset_pos();

  MessageStream& replace(std::span<const std::uint8_t> data, int pos, int size);
  MessageStream& replace(const MessageStream& data, int pos, int size);
  MessageStream& replace(std::span<const std::uint8_t> data);
  MessageStream& replace(const MessageStream& data);

  MessageStream& erase(int from, int to);

  MessageStream& insert(int from, std::span<const std::uint8_t> data, int pos, int size);
  MessageStream& insert(int from, const MessageStream& data, int pos, int size);
  MessageStream& insert(int from, std::span<const std::uint8_t> data);
  MessageStream& insert(int from, const MessageStream& data);

  std::vector<std::uint8_t> getBytes() const;
  // The whole storage (capacity long); only the first size() bytes are valid.
  std::span<std::uint8_t> buffer() { return m_buffer; }
  std::span<const std::uint8_t> buffer() const { return m_buffer; }
  // The valid bytes.
  std::span<const std::uint8_t> data() const { return {m_buffer.data(), std::size_t(m_size)}; }

  std::uint8_t getByte(int pos) const;
  MessageStream& setByte(int pos, std::uint8_t b);

  // Declares `count` bytes written straight into storage past size() as valid (after reserve),
  // so a socket can read into the stream without a second buffer.
  MessageStream& commit(int count);

  MessageStream& push_back(std::uint8_t data);
  MessageStream& push_byte(std::uint8_t v);
  std::uint8_t pull_byte();
  MessageStream& push_ushort(std::uint16_t v);
  std::uint16_t pull_ushort();
  MessageStream& push_bytes(std::span<const std::uint8_t> v);
  std::vector<std::uint8_t> pull_bytes(int len);

 private:
  bool m_bBigEndian = false;
  std::vector<std::uint8_t> m_buffer;
  int m_size = 0;
  int m_pos = 0;
};

}  // namespace net
