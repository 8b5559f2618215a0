#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The cipher of pack files: AES in ECB mode with PKCS7 padding, no initialization vector. The
// key's length picks AES-128, AES-192 or AES-256 (16, 24 or 32 bytes).
class PackCipher {
 public:
  PackCipher() = delete;

  // Decrypts `data` in place and shrinks it to the plaintext, so a pack is never copied. On
  // failure (bad key length, length not whole blocks, bad padding) returns false with the reason
  // in `error` and leaves `data` empty.
  static bool Decrypt(std::vector<std::uint8_t>& data, std::string_view key, std::string& error);

  // The ciphertext of `plain`; empty with the reason in `error` on failure.
  static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> plain,
                                           std::string_view key, std::string& error);
};

}  // namespace engine
