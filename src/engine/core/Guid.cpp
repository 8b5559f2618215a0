/*
 * Builds a version 4 identifier from 16 bytes of OpenSSL randomness.
 */
#include "engine/core/Guid.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace engine {

std::string NewGuid() {
  static constexpr char kGuidHex[] = "0123456789abcdef";
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("no random bytes for a new identifier");
  }
  // The high half becomes the version digit: 0xAB turns into 0x4B.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  // The top two bits become the variant 10: 0xFF turns into 0xBF.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Two digits per byte, so these indexes give groups of 8-4-4-4-12.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kGuidHex[bytes[i] >> 4];
    text += kGuidHex[bytes[i] & 0xF];
  }
  return text;
}

}  // namespace engine
