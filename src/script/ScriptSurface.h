#pragma once

#include <lua.hpp>

namespace engine {
class Engine;
}

namespace script {

class ScriptContext;

// Makes the script surface part of every script state the host opens: registers the components
// it needs in `engine`, and adds the `GameUtil` table and then the class bindings as one named
// start-up registrar. Calling it again points the surface at `engine` and keeps one registrar.
void InstallScriptSurface(engine::Engine& engine);

// The `GameUtil` table, then the class bindings, in one state.
void RegisterScriptSurface(lua_State* L, ScriptContext& context);

}  // namespace script
