#pragma once

#include <cstdint>

namespace engine {

// What one pack may make the process hold. A pack over a cap is refused, with the reason, before
// the bytes in question are unpacked or decoded.
struct PackLimits {
  // The sum of the uncompressed sizes of all entries.
  std::uint64_t maxUncompressedBytes = std::uint64_t{512} << 20;
  // The decoded size of one image: width x height x 4 bytes.
  std::uint64_t maxImageBytes = std::uint64_t{64} << 20;
};

}  // namespace engine
