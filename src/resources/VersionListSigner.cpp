/*
 * Signs a version list with an Ed25519 private key and checks such signatures against a public
 * key, using OpenSSL. Load yields a signer that owns its key, from which Sign and PublicKeyHex
 * work; Refusal needs no signer, just the hexadecimal public key. Results report failure by value:
 * an empty signature or key text means an error, whereas an empty refusal means the signature
 * holds.
 */
#include "resources/VersionListSigner.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace resources {
namespace {

constexpr std::size_t kPublicKeyBytes = 32;
constexpr std::size_t kSignatureBytes = 64;

struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void VersionListSigner::Free::operator()(evp_pkey_st* key) const {
  EVP_PKEY_free(key);
}

std::optional<VersionListSigner> VersionListSigner::Load(const std::filesystem::path& keyFile,
                                                         std::string& error) {
  std::FILE* file = std::fopen(keyFile.c_str(), "rb");
  if (file == nullptr) {
    error = keyFile.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // Without a password callback, OpenSSL's default one asks for an encrypted key's pass phrase on
  // the terminal.
  EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  if (key == nullptr) {
    error = keyFile.string() + ": not a PEM private key";
    return std::nullopt;
  }
  // The signer takes ownership before the type check, so the early return below frees the key too.
  VersionListSigner signer(key);
  if (EVP_PKEY_get_base_id(key) != EVP_PKEY_ED25519) {
    error = keyFile.string() + ": not an Ed25519 key";
    return std::nullopt;
  }
  return signer;
}

std::string VersionListSigner::PublicKeyHex() const {
  unsigned char raw[kPublicKeyBytes];
  std::size_t length = sizeof raw;
  if (EVP_PKEY_get_raw_public_key(key_.get(), raw, &length) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < length; ++i) {
    // High digit first: the byte 0xAF gives "af".
    hex += kHex[raw[i] >> 4];
    hex += kHex[raw[i] & 0xF];
  }
  return hex;
}

std::vector<std::uint8_t> VersionListSigner::Sign(std::span<const std::uint8_t> list) const {
  std::vector<std::uint8_t> signature(kSignatureBytes);
  std::size_t length = signature.size();
  const MdCtx ctx(EVP_MD_CTX_new());
  // The digest argument is null because Ed25519 does its own hashing. It also needs the whole
  // message in one call, hence EVP_DigestSign and no update steps.
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
      EVP_DigestSign(ctx.get(), signature.data(), &length, list.data(), list.size()) != 1) {
    return {};
  }
  signature.resize(length);
  return signature;
}

std::string VersionListSigner::Refusal(std::string_view publicKeyHex,
                                       std::span<const std::uint8_t> list,
                                       std::span<const std::uint8_t> signature) {
  unsigned char raw[kPublicKeyBytes];
  // The length is checked first so that the loop's indexes, up to 63, stay inside the text.
  if (publicKeyHex.size() != 2 * kPublicKeyBytes) {
    return "the public key setting is not 64 hexadecimal digits";
  }
  for (std::size_t i = 0; i < kPublicKeyBytes; ++i) {
    const int high = HexDigit(publicKeyHex[2 * i]);
    const int low = HexDigit(publicKeyHex[2 * i + 1]);
    if (high < 0 || low < 0) return "the public key setting is not 64 hexadecimal digits";
    // The digits "3f" give 3 * 16 + 15 = 63.
    raw[i] = static_cast<unsigned char>(high * 16 + low);
  }
  if (signature.size() != kSignatureBytes) {
    return "the signature is " + std::to_string(signature.size()) + " bytes, not 64";
  }
  EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw, sizeof raw);
  if (key == nullptr) return "the public key setting is not an Ed25519 key";
  // Frees the key on each return from here on.
  const std::unique_ptr<EVP_PKEY, Free> owned(key);
  const MdCtx ctx(EVP_MD_CTX_new());
  // EVP_DigestVerify gives 1 for a match, 0 for a mismatch and may give a negative value for other
  // errors, so anything but 1 is refused.
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key) != 1 ||
      EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), list.data(), list.size()) !=
          1) {
    return "the signature does not verify";
  }
  return {};
}

}  // namespace resources
