#pragma once

#include <functional>
#include <lua.hpp>
#include <string>
#include <unordered_set>
#include <vector>

#include "devtools/debugger/SourceMap.h"

namespace devtools {

// Finds the script functions a state holds, so breakpoints can be placed on lines with code
// before those lines run: everything reachable from the registry (loaded modules, globals,
// callbacks the host keeps) through tables, metatables, upvalues and environments.
class FunctionFinder {
 public:
  struct Found {
    std::string path;
    int first;
    int last;
    std::vector<int> lines;
  };
  // `wanted(path, first)`: whether the function of that file and first line is to be reported.
  using Wanted = std::function<bool(const std::string& path, int first)>;

  FunctionFinder(const SourceMap& map, Wanted wanted) : map_(map), wanted_(std::move(wanted)) {}
  std::vector<Found> Find(lua_State* L);

  // The lines with code of the function described by `ar` (after lua_getinfo with "S"), the
  // function itself on top of the stack, popped.
  static std::vector<int> Lines(lua_State* L, lua_Debug& ar);

 private:
  static constexpr std::size_t kMaxVisited = 500000;
  static constexpr int kMaxDepth = 100;
  void Visit(lua_State* L, int depth);

  const SourceMap& map_;
  Wanted wanted_;
  std::unordered_set<const void*> visited_;
  std::vector<Found> found_;
};

}  // namespace devtools
