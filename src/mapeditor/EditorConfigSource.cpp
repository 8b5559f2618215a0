/*
 * Chooses the source afresh at each load: a regular file under Assets/Data wins, otherwise, also
 * when the file check fails, the resource source answers.
 */
#include "mapeditor/EditorConfigSource.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace mapeditor {

std::optional<data::DataConfigSource::Table> EditorConfigSource::Load(
    std::string_view configName) {
  std::error_code ec;
  if (std::filesystem::is_regular_file("Assets/Data/" + std::string(configName), ec))
    return files_.Load(configName);
  return resources_.Load(configName);
}

}  // namespace mapeditor
