#pragma once

struct lua_State;

namespace engine {
class Engine;
}

namespace script {

// `GameUtil.WriteStringAsync(path, text)`: both must be strings (numbers count), otherwise the
// script error "WriteStringAsync: param 1 or 2 must be string"; the text's bytes are queued for
// that path with the background writer of `engine`.
int WriteStringAsync(lua_State* L, engine::Engine& engine);

// Sets `WriteStringAsync` on the table at the top of the stack, as a guarded closure over
// `engine`, which must outlive the state's use of it.
void SetWriteStringAsync(lua_State* L, engine::Engine& engine);

}  // namespace script
