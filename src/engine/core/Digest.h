#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Message digests (OpenSSL) written as lower-case hex digits with no separators.
class Digest {
 public:
  // Nothing when the library does not offer the algorithm.
  static std::optional<std::string> Md5Hex(std::span<const std::uint8_t> bytes);
  static std::optional<std::string> Sha1Hex(std::span<const std::uint8_t> bytes);

  static std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  }
};

}  // namespace engine
