#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace resources {

// Whether the bytes of a pack file are a pack the pack manager can open, checked before they
// replace an installed pack and on the installed files at each update.
class PackCheck {
 public:
  PackCheck() = delete;

  // Why the encrypted bytes of pack `name` are no pack (empty when they are one): they must be
  // whole cipher blocks that decrypt with the pack key and a valid padding into a readable zip
  // archive within the pack caps, and the manifest pack must hold a manifest that reads.
  static std::string Refusal(std::string_view name, std::span<const std::uint8_t> encrypted);

  // Why the installed pack file at `path` is not whole (empty when it looks whole), read from its
  // end only, so that it costs the same for any size: a regular file of whole cipher blocks whose
  // last block decrypts with a valid padding and whose plaintext ends in the zip archive's end
  // record, placed right after the central directory it describes. A file cut short, or not
  // encrypted with the pack key, fails it.
  static std::string InstalledRefusal(const std::string& path);
};

}  // namespace resources
