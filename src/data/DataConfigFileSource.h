#pragma once

#include <filesystem>

#include "data/DataConfigSource.h"

namespace data {

// Tables as files "Assets/Data/{name}" under a root folder (the working directory when the root
// is empty), GB2312 unless a byte-order mark says otherwise.
class DataConfigFileSource : public DataConfigSource {
 public:
  explicit DataConfigFileSource(std::filesystem::path root = {});

  // A missing or unreadable file throws std::system_error.
  std::optional<Table> Load(std::string_view configName) override;

 private:
  std::filesystem::path root_;
};

}  // namespace data
