/*
 * Pins down the byte format and the failure behaviour of PackCipher: a known vector fixes the
 * cipher, round trips over several key and data sizes fix the padding, and a table of bad inputs
 * fixes the errors. Encrypt returns a new buffer while Decrypt replaces the contents of the one it
 * is given, so the tests keep the plaintext, or decrypt a copy, to compare against.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/PackCipher.h"

namespace {

using engine::PackCipher;
using Bytes = std::vector<std::uint8_t>;

// Reads two hex digits per byte, so "0a0b" gives 10 and 11. Pass an even number of digits, or the
// last byte is made from one digit alone.
Bytes Hex(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

TEST(PackCipherTest, IsAesEcbWithPkcs7Padding) {
  // The AES-128 example of FIPS-197; a whole block of plaintext gains a whole block of padding.
  const Bytes keyBytes = Hex("000102030405060708090a0b0c0d0e0f");
  const std::string key(keyBytes.begin(), keyBytes.end());
  const Bytes plain = Hex("00112233445566778899aabbccddeeff");
  std::string error;
  Bytes cipher = PackCipher::Encrypt(plain, key, error);
  // 16 bytes of plaintext give (16 / 16 + 1) * 16 = 32. The assert also guards the begin() + 16
  // below, which needs at least one block.
  ASSERT_EQ(cipher.size(), 32u) << error;
  EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 16), Hex("69c4e0d86a7b0430d8cdb78070b4c55a"));
  // ECB: equal blocks encrypt alike.
  Bytes twice = plain;
  twice.insert(twice.end(), plain.begin(), plain.end());
  const Bytes c2 = PackCipher::Encrypt(twice, key, error);
  EXPECT_EQ(Bytes(c2.begin(), c2.begin() + 16), Bytes(c2.begin() + 16, c2.begin() + 32));
  ASSERT_TRUE(PackCipher::Decrypt(cipher, key, error)) << error;
  EXPECT_EQ(cipher, plain);
}

TEST(PackCipherTest, RoundTripsEveryKeySizeAndLength) {
  for (const std::size_t keySize : {16u, 24u, 32u}) {
    const std::string key(keySize, 'k');
    for (const std::size_t size : {0u, 1u, 15u, 16u, 17u, 4099u}) {
      Bytes plain(size);
      for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<std::uint8_t>(i * 7);
      std::string error;
      Bytes data = PackCipher::Encrypt(plain, key, error);
      // Padding adds 1 to 16 bytes and never none: 15 becomes 16, 16 becomes 32 and 4099 becomes
      // 4112.
      EXPECT_EQ(data.size(), (size / 16 + 1) * 16) << keySize << " " << size;
      ASSERT_TRUE(PackCipher::Decrypt(data, key, error)) << error;
      EXPECT_EQ(data, plain) << keySize << " " << size;
    }
  }
}

TEST(PackCipherTest, BadInputFailsWithAReasonAndNoBytes) {
  const std::string key = "0123456789abcdef";
  std::string error;
  // 40 bytes are padded to 48; the truncated case cuts 3 off, and 45 is not a multiple of 16.
  const Bytes good = PackCipher::Encrypt(Bytes(40, 1), key, error);
  struct Case {
    const char* what;
    Bytes data;
    std::string key;
    const char* reason;
  };
  const Case cases[] = {
      {"key length", good, "short", "16, 24 or 32 bytes"},
      {"empty", {}, key, "whole number of cipher blocks"},
      {"truncated", Bytes(good.begin(), good.end() - 3), key, "whole number of cipher blocks"},
      {"wrong key", good, "fedcba9876543210", "padding is wrong"},
  };
  for (const Case& c : cases) {
    Bytes data = c.data;
    std::string reason;
    EXPECT_FALSE(PackCipher::Decrypt(data, c.key, reason)) << c.what;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    EXPECT_TRUE(data.empty()) << c.what;
  }
  EXPECT_TRUE(PackCipher::Encrypt(Bytes(3), "short", error).empty());
}

}  // namespace
