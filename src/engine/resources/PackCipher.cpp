/*
 * Encrypts and decrypts whole packs through OpenSSL's EVP interface, with the key's length
 * choosing the cipher. Decrypt works in place and checks the padding itself, while Encrypt writes
 * to a new buffer and lets EVP add the padding. Both feed EVP in steps that fit its int lengths,
 * and both report failure through `error` with an empty buffer.
 */
#include "engine/resources/PackCipher.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace engine {
namespace {

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

const EVP_CIPHER* CipherFor(std::string_view key, std::string& error) {
  switch (key.size()) {
    case 16:
      return EVP_aes_128_ecb();
    case 24:
      return EVP_aes_192_ecb();
    case 32:
      return EVP_aes_256_ecb();
    default:
      error = "the pack key must be 16, 24 or 32 bytes long, not " + std::to_string(key.size());
      return nullptr;
  }
}

std::string OpenSslError(const char* what) {
  // Takes the oldest queued error and drops the others, so that a later failure does not report
  // one left over from this call.
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return what;
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return std::string(what) + " (" + text + ")";
}

constexpr std::size_t kBlock = 16;
// EVP takes int lengths; larger inputs go through in steps of whole blocks.
constexpr std::size_t kStep = (INT_MAX / 2) & ~(kBlock - 1);

}  // namespace

bool PackCipher::Decrypt(std::vector<std::uint8_t>& data, std::string_view key,
                         std::string& error) {
  const EVP_CIPHER* cipher = CipherFor(key, error);
  // The empty case is refused here because the padding check below reads the last byte. When the
  // key length was wrong, CipherFor has already set `error`.
  if (cipher == nullptr || data.empty() || data.size() % kBlock != 0) {
    if (cipher != nullptr) {
      error = "the pack is " + std::to_string(data.size()) +
              " bytes long, not a whole number of cipher blocks";
    }
    data.clear();
    return false;
  }
  Ctx ctx(EVP_CIPHER_CTX_new());
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, k, nullptr) != 1) {
    error = OpenSslError("the cipher could not be set up");
    data.clear();
    return false;
  }
  // Padding is checked here rather than by EVP: without it every block comes out where it went
  // in, so the whole pack decrypts in place, in as many steps as its size needs.
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  // A step is at most 1073741808 bytes, a multiple of 16, so no block is split between two calls
  // and each call must give back exactly as many bytes as it took.
  for (std::size_t at = 0; at < data.size(); at += kStep) {
    const std::size_t n = std::min(kStep, data.size() - at);
    int out = 0;
    if (EVP_DecryptUpdate(ctx.get(), data.data() + at, &out, data.data() + at,
                          static_cast<int>(n)) != 1 ||
        static_cast<std::size_t>(out) != n) {
      error = OpenSslError("decryption failed");
      data.clear();
      return false;
    }
  }
  // The last byte tells how many padding bytes there are, and each of them must hold that same
  // number. A 20-byte plaintext is stored as 32 bytes, the last 12 of them equal to 12.
  const std::size_t pad = data.back();
  bool padded = pad >= 1 && pad <= kBlock;
  for (std::size_t i = 0; padded && i < pad; ++i) padded = data[data.size() - 1 - i] == pad;
  if (!padded) {
    error = "the padding is wrong (wrong key or damaged file)";
    data.clear();
    return false;
  }
  // A pack that is nothing but padding (16 bytes of 16) leaves `data` empty and still succeeds, so
  // only the return value tells success from failure.
  data.resize(data.size() - pad);
  return true;
}

std::vector<std::uint8_t> PackCipher::Encrypt(std::span<const std::uint8_t> plain,
                                              std::string_view key, std::string& error) {
  const EVP_CIPHER* cipher = CipherFor(key, error);
  if (cipher == nullptr) return {};
  Ctx ctx(EVP_CIPHER_CTX_new());
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, k, nullptr) != 1) {
    error = OpenSslError("the cipher could not be set up");
    return {};
  }
  // Padding adds 1 to 16 bytes, so one extra block is always enough: 20 bytes reserve 36 and use
  // 32, 16 bytes reserve and use 32.
  std::vector<std::uint8_t> out(plain.size() + kBlock);
  std::size_t written = 0;
  for (std::size_t at = 0; at < plain.size(); at += kStep) {
    const std::size_t n = std::min(kStep, plain.size() - at);
    int got = 0;
    if (EVP_EncryptUpdate(ctx.get(), out.data() + written, &got, plain.data() + at,
                          static_cast<int>(n)) != 1) {
      error = OpenSslError("encryption failed");
      return {};
    }
    written += static_cast<std::size_t>(got);
  }
  int last = 0;
  // Writes the last block with its padding. This happens for an empty `plain` too, which gives 16
  // bytes, so an empty result always means failure.
  if (EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
    error = OpenSslError("encryption failed");
    return {};
  }
  out.resize(written + static_cast<std::size_t>(last));
  return out;
}

}  // namespace engine
