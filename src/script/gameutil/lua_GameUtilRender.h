#pragma once

#include <lua.hpp>

// GameUtil functions over rendering: the skeletal-animation material swap.
namespace script::gameutil {

extern const lua_CFunction SetSkeletonShader;

}  // namespace script::gameutil
