#pragma once

#include <string>
#include <string_view>

namespace devtools {

// Where the file of a chunk is in the project, as an editor names it. Scripts loaded from the
// project's Lua folder have chunk names "@Game/Board.lua"; scripts from installed packs have
// "@<packPrefix>Game/Board<packSuffix>" ("@Assets/Lua/Game/Board.txt"): both are
// "<luaFolder>/Game/Board.lua".
class SourceMap {
 public:
  SourceMap(std::string luaFolder, std::string packPrefix, std::string packSuffix);

  // The path of a chunk's file; empty for chunks that are not files ("=stdin", strings).
  std::string PathOf(std::string_view source) const;
  // A client's path in the form PathOf gives.
  static std::string Normal(std::string_view path);

 private:
  std::string luaFolder_;
  std::string packPrefix_;
  std::string packSuffix_;
};

}  // namespace devtools
