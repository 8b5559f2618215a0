/*
 * Turns Lua chunk names into absolute, normalised file paths.
 */
#include "devtools/debugger/SourceMap.h"

#include <filesystem>

namespace devtools {

SourceMap::SourceMap(std::string luaFolder, std::string packPrefix, std::string packSuffix)
    : luaFolder_(Normal(luaFolder)),
      packPrefix_(std::move(packPrefix)),
      packSuffix_(std::move(packSuffix)) {}

std::string SourceMap::PathOf(std::string_view source) const {
  if (source.empty() || source.front() != '@') return {};
  std::string_view name = source.substr(1);
  std::string file(name);
  if (name.starts_with(packPrefix_) && name.ends_with(packSuffix_)) {
    // With prefix "Assets/Lua/" and suffix ".txt", "Assets/Lua/Game/Board.txt" is cut to
    // "Game/Board" and becomes "Game/Board.lua".
    name = name.substr(packPrefix_.size(), name.size() - packPrefix_.size() - packSuffix_.size());
    file = std::string(name) + ".lua";
  }
  if (std::filesystem::path(file).is_absolute()) return Normal(file);
  return Normal(luaFolder_ + "/" + file);
}

std::string SourceMap::Normal(std::string_view path) {
  // Relative paths start at the working directory; ".." is folded in the text alone, so the file
  // need not exist.
  return std::filesystem::absolute(std::filesystem::path(path)).lexically_normal().string();
}

}  // namespace devtools
