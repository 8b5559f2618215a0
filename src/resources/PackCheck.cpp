/*
 * Decides whether a pack is usable and answers with a reason, which is empty when the pack passes.
 * Refusal decrypts a whole pack held in memory, opens it as a bundle and, for the manifest pack,
 * loads the manifest too. InstalledRefusal gets only the end of a file decrypted and has
 * EndRefusal look for the zip end record there. Both fetch the key first and stop at the first
 * step that fails.
 */
#include "resources/PackCheck.h"

#include <exception>
#include <memory>
#include <vector>

#include "engine/resources/AssetBundle.h"
#include "engine/resources/AssetBundleManifest.h"
#include "engine/resources/PackCipher.h"
#include "engine/resources/PackFile.h"
#include "host/VelGlobal.h"
#include "resources/Utility.h"

namespace resources {
namespace {

using host::VelGlobal;

// A zip archive's end record: its signature and fixed fields, then a comment of up to 65535
// bytes; the cipher's padding adds at most one block.
constexpr std::size_t kEndRecord = 22;
constexpr std::size_t kEndRead = kEndRecord + 65535 + 16 + 15;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::size_t kZip64Locator = 20;

std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Why the plaintext end `tail` of a pack of `plainSize` bytes holds no end record of its zip
// archive right after the central directory that record describes.
std::string EndRefusal(const std::vector<std::uint8_t>& tail, std::uint64_t plainSize) {
  if (tail.size() < kEndRecord) return "it is too short for a zip archive";
  // Searches backwards from the last place a 22-byte record fits. The signature may also occur by
  // chance, so the record's comment length must reach exactly to the end: in a 100-byte tail, a
  // record at 78 needs length 0, one at 70 needs 8.
  for (std::size_t at = tail.size() - kEndRecord + 1; at-- > 0;) {
    const std::uint8_t* record = tail.data() + at;
    if (Le32(record) != kEndSignature || Le16(record + 20) != tail.size() - at - kEndRecord)
      continue;
    const std::uint32_t directorySize = Le32(record + 12);
    const std::uint32_t directoryOffset = Le32(record + 16);
    if (directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
      // A zip64 archive: the end record follows its locator.
      if (at >= kZip64Locator && Le32(record - kZip64Locator) == kZip64LocatorSignature) return {};
      continue;
    }
    // Holds only while `tail` is the very end of the plaintext: with plainSize 1000, a 100-byte
    // tail and `at` 78, the record is at 978, so a directory at 900 must be 78 bytes long. The sum
    // below is 64-bit so that it cannot wrap.
    const std::uint64_t recordOffset = plainSize - (tail.size() - at);
    if (std::uint64_t(directoryOffset) + directorySize == recordOffset) return {};
  }
  return "its end holds no zip archive end record (the file is cut short or damaged)";
}

// Turns an exception into text in `error`; callers test `error`, not the returned key.
std::string Key(std::string& error) {
  try {
    return VelGlobal::AssetBundlesSecret();
  } catch (const std::exception& e) {
    error = std::string("no pack key: ") + e.what();
    return {};
  }
}

}  // namespace

std::string PackCheck::Refusal(std::string_view name, std::span<const std::uint8_t> encrypted) {
  std::string error;
  const std::string key = Key(error);
  if (!error.empty()) return error;
  // The caller's bytes are read-only and decryption happens in place, hence the copy, which then
  // moves into the bundle.
  std::vector<std::uint8_t> plain(encrypted.begin(), encrypted.end());
  if (!engine::PackCipher::Decrypt(plain, key, error)) return "it does not decrypt: " + error;
  const std::shared_ptr<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromMemory(
      std::move(plain), std::string(name), error, VelGlobal::PackLimits());
  if (!bundle) return "it does not open: " + error;
  if (name == Utility::GetPlatformName()) {
    const std::string_view manifest = engine::AssetBundleManifest::kAssetName;
    if (!bundle->Contains(manifest)) return "the manifest pack holds no " + std::string(manifest);
    if (!std::dynamic_pointer_cast<engine::AssetBundleManifest>(bundle->LoadAsset(manifest)))
      return "its " + std::string(manifest) + " does not read";
  }
  return {};
}

std::string PackCheck::InstalledRefusal(const std::string& path) {
  std::string error;
  const std::string key = Key(error);
  if (!error.empty()) return error;
  std::vector<std::uint8_t> tail;
  std::uint64_t plainSize = 0;
  if (!engine::PackFile::ReadEnd(path, key, kEndRead, tail, plainSize, error)) return error;
  return EndRefusal(tail, plainSize);
}

}  // namespace resources
