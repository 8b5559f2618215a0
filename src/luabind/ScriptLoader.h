#pragma once

#include <lua.hpp>

#include "luabind/ScriptSource.h"

namespace luabind {

// Makes `source` the origin of scripts: its loader becomes package.loaders[1], ahead of the
// standard ones, and `loadfile`/`dofile` read through it. The loader turns every "." of the
// module name into "/"; `loadfile` and `dofile` take a module name or a module path, with or
// without ".lua". A missing script logs "lua file not found = <path>" as an error; then `require`
// goes on to the next loader, `loadfile` returns nil and "cannot open <path>", and `dofile`
// raises that message. A chunk that does not compile gives the compiler's message instead.
// `source` must outlive the state.
void InstallScriptLoader(lua_State* L, ScriptSource* source);

}  // namespace luabind
