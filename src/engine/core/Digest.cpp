/*
 * Hashes a whole byte span in one OpenSSL call and spells the result as hex; both public digests
 * differ only in the algorithm they hand to the shared helper.
 */
#include "engine/core/Digest.h"

#include <openssl/evp.h>

namespace engine {
namespace {

std::optional<std::string> Hex(const EVP_MD* algorithm, std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (algorithm == nullptr ||
      EVP_Digest(bytes.data(), bytes.size(), digest, &length, algorithm, nullptr) != 1) {
    return std::nullopt;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0x3F becomes "3f", so 16 MD5 bytes give 32 digits.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xF];
  }
  return hex;
}

}  // namespace

std::optional<std::string> Digest::Md5Hex(std::span<const std::uint8_t> bytes) {
  return Hex(EVP_md5(), bytes);
}

std::optional<std::string> Digest::Sha1Hex(std::span<const std::uint8_t> bytes) {
  return Hex(EVP_sha1(), bytes);
}

}  // namespace engine
