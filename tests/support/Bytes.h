#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace testsupport {

// The bytes of a string, for APIs that take byte vectors.
inline std::vector<std::uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

}  // namespace testsupport
