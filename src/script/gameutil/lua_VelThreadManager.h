#pragma once

#include <lua.hpp>

namespace script::gameutil {

// `GameUtil.WriteStringAsync(path, text)`: both must be strings (numbers count), otherwise the
// script error "WriteStringAsync: param 1 or 2 must be string"; the text's bytes are queued for
// that path with the background writer of the context's engine.
extern const lua_CFunction WriteStringAsync;

}  // namespace script::gameutil
