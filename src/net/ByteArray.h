#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace net {

// The holder through which scripts hand over and receive raw bytes.
class ByteArray {
 public:
  explicit ByteArray(std::vector<std::uint8_t> bs) : bytes(std::move(bs)) {}

  std::vector<std::uint8_t> bytes;
};

}  // namespace net
