#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace resources {

// Whether the bytes of a pack file are a pack the pack manager can open, checked before they
// replace an installed pack.
class PackCheck {
 public:
  PackCheck() = delete;

  // Why the encrypted bytes of pack `name` are no pack (empty when they are one): they must be
  // whole cipher blocks that decrypt with the pack key and a valid padding into a readable zip
  // archive within the pack caps, and the manifest pack must hold a manifest that reads.
  static std::string Refusal(std::string_view name, std::span<const std::uint8_t> encrypted);
};

}  // namespace resources
