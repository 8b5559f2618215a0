#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/TextCodec.h"

namespace data {

// Where config tables come from: the data folder on disk, or the data pack.
class DataConfigSource {
 public:
  struct Table {
    std::string assetName;  // "Assets/Data/" + the table name, for messages
    std::vector<std::uint8_t> bytes;
    TextEncoding encoding;  // used when the bytes carry no byte-order mark
  };

  virtual ~DataConfigSource() = default;

  // The raw table; nullopt when the source does not hold it (the source has logged why).
  // Failures of the file system throw std::system_error.
  virtual std::optional<Table> Load(std::string_view configName) = 0;
};

}  // namespace data
