#pragma once

#include <functional>
#include <lua.hpp>

namespace luabind {

// Installs the script output functions:
// - `print` and `warn`: while `debugEnabled()` is true, each argument is converted with the
//   script's `tostring`, the texts are joined with tabs and logged as "LUA: <texts>" (information
//   for `print`, warning for `warn`); an argument whose conversion gives no string is left out
//   and logged as an error. While it is false (or empty) they do nothing.
// - the table `Debug`: `LogError`, `LogWarning`, `LogInfo`, each logging a string argument with
//   its prefix and ignoring any other, and `GetObjectCount`, the number of entries in the state's
//   object registry.
// `debugEnabled` must outlive the state.
void InstallScriptOutput(lua_State* L, const std::function<bool()>* debugEnabled);

}  // namespace luabind
