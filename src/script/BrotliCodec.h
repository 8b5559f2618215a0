#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace script {

// Brotli streams as scripts write and read them: quality 9, 19-bit window, no size header.
class BrotliCodec {
 public:
  static constexpr int kQuality = 9;
  static constexpr int kWindowBits = 19;
  // Decompressed data above this size is refused (a small file must not fill the memory).
  static constexpr std::size_t kMaxDecompressedSize = std::size_t{256} << 20;

  // Nothing when the encoder fails.
  static std::optional<std::vector<std::uint8_t>> Compress(std::span<const std::uint8_t> bytes);
  // Nothing when `bytes` is not exactly one complete Brotli stream or decompresses to more than
  // `limit` bytes.
  static std::optional<std::vector<std::uint8_t>> Decompress(
      std::span<const std::uint8_t> bytes, std::size_t limit = kMaxDecompressedSize);
};

}  // namespace script
