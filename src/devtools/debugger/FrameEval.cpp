/*
 * Runs Lua code as if it stood inside a given stack frame. Upvalues and locals are copied into a
 * fresh environment that falls back to the function's own, and after the run a name whose value
 * differs from its first copy is written back. Success leaves exactly one value on L; failure sets
 * `error` and leaves the stack height as it was.
 */
#include "devtools/debugger/FrameEval.h"

#include <vector>

namespace devtools {
namespace {

struct Name {
  std::string name;
  int index;  // the local's number, or the upvalue's
  bool upvalue;
};

}  // namespace

bool EvaluateInFrame(lua_State* L, FrameRef frame, const std::string& code, std::string& error) {
  lua_checkstack(L, 16);
  lua_checkstack(frame.thread, 4);
  lua_Debug ar;
  if (lua_getstack(frame.thread, frame.level, &ar) == 0) {
    error = "the frame is gone";
    return false;
  }
  const int base = lua_gettop(L);
  lua_getinfo(frame.thread, "f", &ar);
  MoveTop(frame.thread, L);
  const int function = base + 1;
  lua_newtable(L);  // the environment
  const int env = base + 2;
  lua_newtable(L);  // the values as they were, by name
  const int before = base + 3;
  lua_newtable(L);  // the environment's metatable
  lua_getfenv(L, function);
  lua_setfield(L, -2, "__index");
  lua_getfenv(L, function);
  lua_setfield(L, -2, "__newindex");
  lua_setmetatable(L, env);

  std::vector<Name> names;
  for (int i = 1;; ++i) {
    const char* name = lua_getupvalue(L, function, i);
    if (name == nullptr) break;
    if (*name == '\0') {
      lua_pop(L, 1);
      continue;
    }
    names.push_back({name, i, true});
    lua_pushvalue(L, -1);
    lua_setfield(L, before, name);
    lua_setfield(L, env, name);
  }
  for (int i = 1;; ++i) {
    const char* name = lua_getlocal(frame.thread, &ar, i);
    if (name == nullptr) break;
    MoveTop(frame.thread, L);
    // Names in parentheses are Lua's internal temporaries. Locals are copied after upvalues, so
    // they win when a name is shared.
    if (name[0] == '(') {
      lua_pop(L, 1);
      continue;
    }
    names.push_back({name, i, false});
    lua_pushvalue(L, -1);
    lua_setfield(L, before, name);
    lua_setfield(L, env, name);
  }

  const std::string expression = "return " + code;
  // Tried as an expression first, so "x + 1" yields its value. "x = 5" does not compile after
  // "return" and is loaded as a statement, whose result is nil.
  if (luaL_loadbuffer(L, expression.data(), expression.size(), "=(evaluate)") != 0) {
    lua_pop(L, 1);
    if (luaL_loadbuffer(L, code.data(), code.size(), "=(evaluate)") != 0) {
      error = lua_tostring(L, -1);
      lua_settop(L, base);
      return false;
    }
  }
  lua_pushvalue(L, env);
  lua_setfenv(L, -2);
  if (lua_pcall(L, 0, 1, 0) != 0) {
    error = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(error object is not a string)";
    lua_settop(L, base);
    return false;
  }

  // What the code assigned to a local or upvalue goes back into the frame; the last of several
  // locals of one name is the one in scope.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    bool shadowed = false;
    for (auto later = names.rbegin(); later != it; ++later)
      shadowed = shadowed || later->name == it->name;
    if (shadowed) continue;
    lua_getfield(L, env, it->name.c_str());
    lua_getfield(L, before, it->name.c_str());
    // Compares identity: a change inside a table needs no writing back, since the frame holds the
    // same table.
    const bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 1);
    if (same) {
      lua_pop(L, 1);
      continue;
    }
    if (it->upvalue) {
      lua_setupvalue(L, function, it->index);
    } else if (lua_getstack(frame.thread, frame.level, &ar) != 0) {
      MoveTop(L, frame.thread);
      lua_setlocal(frame.thread, &ar, it->index);
    } else {
      lua_pop(L, 1);
    }
  }
  // Puts the result lowest so that cutting the stack drops both helper tables.
  lua_replace(L, base + 1);  // the result in the function's place
  lua_settop(L, base + 1);
  return true;
}

}  // namespace devtools
