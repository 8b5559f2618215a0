#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace resources {

// Patches between two versions of a pack. Packs are AES-ECB over a zip archive, so a change that
// shifts the archive's bytes shares no cipher block with the old file: a patch is taken on the
// plaintexts instead, a zstd frame of the new archive with the old one as its reference
// (long-distance matching on), and encrypted with the pack cipher like the packs. ECB with PKCS7
// padding is deterministic, so encrypting the rebuilt archive gives the new pack's exact bytes
// and its MD5 is the new version tag.
class PackPatch {
 public:
  using Bytes = std::vector<std::uint8_t>;

  PackPatch() = delete;

  // The encrypted patch that turns the archive `base` into the archive `target`; nothing, with
  // the reason in `error`, on failure.
  static std::optional<Bytes> Make(std::span<const std::uint8_t> base,
                                   std::span<const std::uint8_t> target, std::string_view key,
                                   std::string& error);

  // The encrypted pack that `patch` makes of the encrypted pack `base`. A patch that does not
  // decrypt or decompress, that was made from another base, or whose archive would pass
  // `maxPlainBytes`, gives nothing, with the reason in `error`.
  static std::optional<Bytes> Apply(std::span<const std::uint8_t> base,
                                    std::span<const std::uint8_t> patch, std::string_view key,
                                    std::uint64_t maxPlainBytes, std::string& error);
};

}  // namespace resources
