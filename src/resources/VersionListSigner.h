#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct evp_pkey_st;

namespace resources {

// Ed25519 signatures over the exact bytes of a version list, kept beside it in
// "<list name>.sig" (the 64 raw signature bytes). The builder signs with a private key from a PEM
// file; the downloader verifies with the public key given as 64 hexadecimal digits.
class VersionListSigner {
 public:
  static constexpr std::string_view kSuffix = ".sig";

  // The Ed25519 private key in the PEM file (as `openssl genpkey -algorithm ed25519` writes
  // it); nothing, with `error` set, when the file can't be read or holds another kind of key.
  static std::optional<VersionListSigner> Load(const std::filesystem::path& keyFile,
                                               std::string& error);

  // The matching public key as 64 lower-case hexadecimal digits, the form the settings take.
  std::string PublicKeyHex() const;
  std::vector<std::uint8_t> Sign(std::span<const std::uint8_t> list) const;

  // Why `signature` is not a signature of `list` by `publicKeyHex`; empty when it is.
  static std::string Refusal(std::string_view publicKeyHex, std::span<const std::uint8_t> list,
                             std::span<const std::uint8_t> signature);

 private:
  struct Free {
    void operator()(evp_pkey_st* key) const;
  };
  explicit VersionListSigner(evp_pkey_st* key) : key_(key) {}

  std::unique_ptr<evp_pkey_st, Free> key_;
};

}  // namespace resources
