#pragma once

#include <lua.hpp>
#include <string>

#include "devtools/debugger/FrameRef.h"

namespace devtools {

// Runs `code` (an expression, else a chunk of statements) as if written in the frame: its locals
// and upvalues are visible under their names and assignments to them change the frame; other
// names are the frame function's globals. Pushes the first result (nil for none) on `L` and
// returns true, or returns false with the error. `L` is the paused thread.
bool EvaluateInFrame(lua_State* L, FrameRef frame, const std::string& code, std::string& error);

}  // namespace devtools
