#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

// A text or raw-bytes asset (.txt .lua .csv .CSV .json .bytes), kept as the bytes of the file.
class TextAsset : public Asset {
 public:
  explicit TextAsset(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  // The bytes as UTF-8 text, without a leading byte-order mark.
  std::string_view text() const;

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
