// A version list as the downloader reads it from a content server: any bytes parse, the files to
// fetch are the listed ones whose tag differs from the local list, every key the downloader
// accepts names a file inside the download folder other than the local list itself, and its URL
// path is plain ASCII that decodes back to the key. The last 64 bytes, as a signature of the rest,
// are checked against a fixed public key: only the known-good pair verifies.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "data/OrnLanguage.h"
#include "engine/log/Log.h"
#include "host/VelGlobal.h"
#include "resources/PackPath.h"
#include "resources/VersionListSigner.h"
#include "QuietLog.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Checked without the refusal rules: every segment is a plain name and the path stays below.
void CheckInsideFolder(std::string_view key) {
  namespace fs = std::filesystem;
  const fs::path folder = "/data/abdoc";
  Check(key != host::VelGlobal::VersionFileName);
  const fs::path relative(key);
  Check(relative.is_relative() && !relative.empty());
  for (const fs::path& segment : relative) {
    const std::string name = segment.string();
    Check(!name.empty() && name != "." && name != "..");
    for (const char c : name) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F && c != '\\');
  }
  const fs::path target = (folder / relative).lexically_normal();
  const auto [f, t] = std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
  Check(f == folder.end() && t != target.end());
}

// Checked without the encoder: only unreserved characters, "/" and %XX, decoding to `key`.
void CheckUrlPath(std::string_view key) {
  const std::string url = resources::PackPath::UrlPath(key);
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string decoded;
  for (std::size_t i = 0; i < url.size(); ++i) {
    const char c = url[i];
    if (c == '%') {
      Check(i + 2 < url.size() && hex(url[i + 1]) >= 0 && hex(url[i + 2]) >= 0);
      decoded += static_cast<char>(hex(url[i + 1]) * 16 + hex(url[i + 2]));
      i += 2;
      continue;
    }
    Check((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
          std::string_view("-._~/").find(c) != std::string_view::npos);
    decoded += c;
  }
  Check(decoded == key);
}

// The first test vector of RFC 8032 (Ed25519): the empty message and its signature.
constexpr std::string_view kPublicKey =
    "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";
constexpr std::uint8_t kEmptySignature[64] = {
    0xe5, 0x56, 0x43, 0x00, 0xc3, 0x60, 0xac, 0x72, 0x90, 0x86, 0xe2, 0xcc, 0x80, 0x6e, 0x82, 0x8a,
    0x84, 0x87, 0x7f, 0x1e, 0xb8, 0xe5, 0xd9, 0x74, 0xd8, 0x73, 0xe0, 0x65, 0x22, 0x49, 0x01, 0x55,
    0x5f, 0xb8, 0x82, 0x15, 0x90, 0xa3, 0x3b, 0xac, 0xc6, 0x1e, 0x39, 0x70, 0x1c, 0xf9, 0xb4, 0x6b,
    0xd2, 0x5b, 0xf5, 0xf0, 0x59, 0x5b, 0xbe, 0x24, 0x65, 0x51, 0x41, 0x43, 0x8e, 0x7a, 0x10, 0x0b};

void CheckSignature(const std::uint8_t* data, std::size_t size) {
  if (size < 64) return;
  const std::span<const std::uint8_t> list(data, size - 64);
  const std::span<const std::uint8_t> signature(data + size - 64, 64);
  const bool known = list.empty() && std::equal(signature.begin(), signature.end(), kEmptySignature);
  Check(resources::VersionListSigner::Refusal(kPublicKey, list, signature).empty() == known);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLogOnce();
  const data::OrnLanguage remote(std::string_view(reinterpret_cast<const char*>(data), size));
  static const data::OrnLanguage local(
      std::string_view("\xEF\xBB\xBF" "ab_lua = 0123\nAndroid = 4567\nui/main = 89ab\n"));

  // With no local list every listed file is fetched; with one, those whose tag differs.
  Check(data::OrnLanguage().Diff(remote) == remote.Entries());
  for (const auto& [key, tag] : local.Diff(remote)) {
    const std::string* remoteTag = remote.Find(key);
    Check(remoteTag != nullptr && *remoteTag == tag);
    const std::string* localTag = local.Find(key);
    Check(localTag == nullptr || *localTag != tag);
    if (!resources::PackPath::Refusal(key).empty()) continue;
    CheckInsideFolder(key);
    CheckUrlPath(key);
  }
  CheckSignature(data, size);
  return 0;
}
