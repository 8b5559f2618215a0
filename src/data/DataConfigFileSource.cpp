/*
 * Serves config tables from disk: Load reads the whole file and hands its bytes on undecoded. A
 * failed read leaves as an exception, so nullopt is never returned here.
 */
#include "data/DataConfigFileSource.h"

#include <utility>

#include "data/FileBytes.h"

namespace data {

DataConfigFileSource::DataConfigFileSource(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<DataConfigSource::Table> DataConfigFileSource::Load(std::string_view configName) {
  std::string assetName = "Assets/Data/" + std::string(configName);
  std::vector<std::uint8_t> bytes = FileBytes::Read(root_ / assetName);
  return Table{std::move(assetName), std::move(bytes), TextEncoding::Gb2312};
}

}  // namespace data
