/*
 * Shows a debugger client the variables of a paused Lua thread and carries out its assignments to
 * them. Begin opens a pause and End closes it; in between, ScopeReference and Describe hand out
 * numbered references, each an entry in entries_. List and Set look a number up there and go to a
 * frame's locals, upvalues or environment, or to a value kept in the holder table. Describing a
 * child can add a further reference, so a client walks down a structure level by level. A frame's
 * values may sit on another thread and are moved to L_ to be described.
 */
#include "devtools/debugger/Variables.h"

#include <algorithm>
#include <cstdio>

#include "luabind/ClassTables.h"

namespace devtools {
namespace {

constexpr std::size_t kMaxText = 4096;

// `tostring(value)` for the value at `index`, protected; empty when it fails.
std::string ToString(lua_State* L, int index) {
  // A negative index would point elsewhere after the pushes below, so it is made absolute: with
  // five values on the stack, -1 becomes 5.
  index = index < 0 ? lua_gettop(L) + index + 1 : index;
  lua_getglobal(L, "tostring");
  lua_pushvalue(L, index);
  std::string text;
  if (lua_pcall(L, 1, 1, 0) == 0 && lua_isstring(L, -1)) text = lua_tostring(L, -1);
  // lua_pcall leaves one value either way, the result or the error message, so one pop serves
  // both.
  lua_pop(L, 1);
  return text.size() > kMaxText ? text.substr(0, kMaxText) + "…" : text;
}

std::string Quoted(const char* text, std::size_t length) {
  std::string out = "\"";
  // The limit is on the escaped output, not the input, so a text full of quotes is cut after about
  // half as many characters.
  for (std::size_t i = 0; i < length && out.size() < kMaxText; ++i) {
    const char c = text[i];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (static_cast<unsigned char>(c) < 32) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%d", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + (out.size() >= kMaxText ? "…\"" : "\"");
}

// The name of a table key as the client shows it and sends it back.
std::string KeyName(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TSTRING:
      // String keys stay bare and the others get brackets, which keeps the string "1" apart from
      // the number 1, shown as "[1]".
      return lua_tostring(L, index);
    case LUA_TNUMBER: {
      char text[32];
      // The number is formatted here because lua_tostring would turn the key on the stack into a
      // string and upset the caller's lua_next.
      std::snprintf(text, sizeof text, "[%.14g]", lua_tonumber(L, index));
      return text;
    }
    case LUA_TBOOLEAN:
      return lua_toboolean(L, index) ? "[true]" : "[false]";
    default:
      return "[" + ToString(L, index) + "]";
  }
}

// Pushes the key a name stands for; false for names of keys that cannot be written back.
bool PushKey(lua_State* L, const std::string& name) {
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
    const std::string inner = name.substr(1, name.size() - 2);
    if (inner == "true" || inner == "false") {
      lua_pushboolean(L, inner == "true");
      return true;
    }
    char* end = nullptr;
    const double number = std::strtod(inner.c_str(), &end);
    // The whole text between the brackets must be a number: "[2.5]" gives 2.5, while "[metatable]"
    // or "[table: ...]" stops at the first letter and is refused.
    if (!inner.empty() && *end == '\0') {
      lua_pushnumber(L, number);
      return true;
    }
    return false;
  }
  lua_pushlstring(L, name.data(), name.size());
  return true;
}

// A protected `t[k] = v` (t, k, v on top, popped); false with the error.
bool ProtectedSet(lua_State* L, std::string& error) {
  // lua_settable may run a __newindex metamethod or raise an error, so it runs inside a C function
  // that lua_pcall can guard.
  lua_pushcfunction(L, [](lua_State* S) {
    lua_settable(S, 1);
    return 0;
  });
  // Moves the C function below t, k and v, the order lua_pcall expects; inside the call the table
  // is then at index 1.
  lua_insert(L, -4);
  if (lua_pcall(L, 3, 0, 0) == 0) return true;
  error = lua_isstring(L, -1) ? lua_tostring(L, -1) : "the assignment failed";
  lua_pop(L, 1);
  return false;
}

}  // namespace

void Variables::Begin(lua_State* L) {
  // Releases the holder of an earlier pause first; its references stop being valid and numbering
  // starts again at 1.
  End();
  L_ = L;
  lua_newtable(L);
  holder_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

void Variables::End() {
  // Must run while the state is still open. Calling End again does nothing, as L_ and holder_ are
  // reset below.
  if (L_ != nullptr && holder_ != LUA_NOREF) luaL_unref(L_, LUA_REGISTRYINDEX, holder_);
  holder_ = LUA_NOREF;
  L_ = nullptr;
  slots_ = 0;
  entries_.clear();
}

int Variables::ScopeReference(Scope scope, FrameRef frame) {
  // Only the frame's position is stored; its variables are read when the scope is listed. Numbers
  // start at 1 because 0 tells the client there are no children.
  entries_.push_back({true, scope, frame, 0});
  return static_cast<int>(entries_.size());
}

nlohmann::json Variables::Describe(int index) {
  lua_State* L = L_;
  index = index < 0 ? lua_gettop(L) + index + 1 : index;
  lua_checkstack(L, 8);
  nlohmann::json v;
  const int type = lua_type(L, index);
  v["type"] = lua_typename(L, type);
  v["variablesReference"] = 0;
  bool children = false;
  switch (type) {
    case LUA_TNIL:
      v["value"] = "nil";
      break;
    case LUA_TBOOLEAN:
      v["value"] = lua_toboolean(L, index) ? "true" : "false";
      break;
    case LUA_TNUMBER: {
      char text[32];
      std::snprintf(text, sizeof text, "%.14g", lua_tonumber(L, index));
      v["value"] = text;
      break;
    }
    case LUA_TSTRING: {
      std::size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      v["value"] = Quoted(text, length);
      break;
    }
    case LUA_TTABLE: {
      const int indexed = static_cast<int>(lua_objlen(L, index));
      int named = 0;
      lua_pushnil(L);
      while (lua_next(L, index) != 0) {
        lua_pop(L, 1);
        // With a length of 3, key 2 belongs to the array part, while 0, 2.5 and 4 count as named.
        // The range is tested before the cast to int, so the cast never sees a number too large
        // for it. ListTable uses the same test, and the two must agree or the counts sent here
        // will not match the children listed.
        const bool inArray = lua_type(L, -1) == LUA_TNUMBER &&
                             lua_tonumber(L, -1) >= 1 && lua_tonumber(L, -1) <= indexed &&
                             lua_tonumber(L, -1) == static_cast<int>(lua_tonumber(L, -1));
        if (!inArray) ++named;
      }
      const bool described = luaL_getmetafield(L, index, "__tostring") != 0;
      if (described) lua_pop(L, 1);
      // The metatable is added to the count only after this text is made, so an empty table with a
      // metatable reads "table (0)" yet can be expanded.
      v["value"] = described ? ToString(L, index)
                             : "table (" + std::to_string(indexed + named) + ")";
      if (indexed > 0) v["indexedVariables"] = indexed;
      if (lua_getmetatable(L, index) != 0) {
        lua_pop(L, 1);
        ++named;  // [metatable]
      }
      v["namedVariables"] = named;
      children = indexed + named > 0;
      break;
    }
    case LUA_TFUNCTION: {
      lua_Debug ar;
      // The ">" option pops the function it inspects, so it gets a copy and the value at `index`
      // stays.
      lua_pushvalue(L, index);
      lua_getinfo(L, ">S", &ar);
      v["value"] = ar.what[0] == 'C' ? std::string("function [C]")
                                      : "function " + std::string(ar.short_src) + ":" +
                                            std::to_string(ar.linedefined);
      break;
    }
    case LUA_TUSERDATA:
      v["value"] = ToString(L, index);
      // Only the existence of getters matters here; ListObject reads them when the object is
      // expanded.
      if (PushGetters(index)) {
        lua_pop(L, 1);
        children = true;
      }
      break;
    default:
      v["value"] = ToString(L, index);
  }
  if (children) {
    // The holder table keeps the value from being collected while the client may still ask for it.
    // Scopes take an entry but no slot, so after three scopes the first value kept is reference 4
    // in slot 1.
    lua_rawgeti(L, LUA_REGISTRYINDEX, holder_);
    lua_pushvalue(L, index);
    lua_rawseti(L, -2, ++slots_);
    lua_pop(L, 1);
    entries_.push_back({false, Scope::Locals, {}, slots_});
    v["variablesReference"] = static_cast<int>(entries_.size());
  }
  return v;
}

nlohmann::json Variables::Named(const std::string& name, int index) {
  nlohmann::json v = Describe(index);
  v["name"] = name;
  return v;
}

void Variables::PushValue(const Entry& entry) {
  lua_rawgeti(L_, LUA_REGISTRYINDEX, holder_);
  lua_rawgeti(L_, -1, entry.slot);
  // Drops the holder table from below, leaving just the value.
  lua_remove(L_, -2);
}

bool Variables::PushFunction(const Entry& entry) {
  lua_Debug ar;
  if (lua_getstack(entry.frame.thread, entry.frame.level, &ar) == 0) return false;
  lua_checkstack(entry.frame.thread, 2);
  // lua_getinfo pushes the function on the frame's own thread, from where it is moved to L_.
  lua_getinfo(entry.frame.thread, "f", &ar);
  MoveTop(entry.frame.thread, L_);
  return true;
}

void Variables::ListLocals(const Entry& entry, nlohmann::json& variables) {
  lua_State* thread = entry.frame.thread;
  lua_Debug ar;
  if (lua_getstack(thread, entry.frame.level, &ar) == 0) return;
  lua_checkstack(thread, 2);
  std::vector<std::pair<std::string, int>> locals;
  for (int i = 1;; ++i) {
    const char* name = lua_getlocal(thread, &ar, i);
    if (name == nullptr) break;
    lua_pop(thread, 1);
    // Names that start with "(" are Lua's own temporaries, not variables of the script.
    if (name[0] == '(') continue;
    // After `local x = 1; local x = 2` both are active, at indices 1 and 2. The earlier x is
    // dropped, since code in the frame sees the later one.
    std::erase_if(locals, [name](const auto& l) { return l.first == name; });
    locals.emplace_back(name, i);
  }
  // Values are read in a second pass, so hidden locals are never described and take no references.
  for (const auto& [name, i] : locals) {
    lua_getlocal(thread, &ar, i);
    MoveTop(thread, L_);
    variables.push_back(Named(name, -1));
    lua_pop(L_, 1);
  }
}

void Variables::ListUpvalues(int function, nlohmann::json& variables) {
  for (int i = 1;; ++i) {
    const char* name = lua_getupvalue(L_, function, i);
    if (name == nullptr) break;
    // Upvalues of C functions have empty names and are shown by position, such as "[2]"; Set
    // accepts the same form.
    variables.push_back(Named(*name != '\0' ? name : "[" + std::to_string(i) + "]", -1));
    lua_pop(L_, 1);
  }
}

bool Variables::List(int reference, const nlohmann::json& arguments, nlohmann::json& variables) {
  if (L_ == nullptr || reference < 1 || reference > static_cast<int>(entries_.size()))
    return false;
  lua_State* L = L_;
  lua_checkstack(L, 16);
  const int top = lua_gettop(L);
  // A copy, not a reference: describing the children appends to entries_, which may move its
  // elements.
  const Entry entry = entries_[reference - 1];
  variables = nlohmann::json::array();
  if (entry.scope && entry.kind == Scope::Locals) {
    ListLocals(entry, variables);
    return true;
  }
  if (entry.scope) {
    if (!PushFunction(entry)) return false;
    if (entry.kind == Scope::Upvalues) {
      // PushFunction has just put the function at top + 1.
      ListUpvalues(top + 1, variables);
      lua_settop(L, top);
      return true;
    }
    // The frame's globals are the environment of its function, which may differ from the state's
    // global table.
    lua_getfenv(L, -1);
  } else {
    PushValue(entry);
  }
  const int value = lua_gettop(L);
  if (lua_istable(L, value)) {
    ListTable(value, arguments, variables);
  } else if (lua_isuserdata(L, value)) {
    ListObject(value, variables);
  }
  lua_settop(L, top);
  return true;
}

void Variables::ListTable(int table, const nlohmann::json& arguments, nlohmann::json& variables) {
  lua_State* L = L_;
  const std::string filter = arguments.value("filter", "");
  const int indexed = static_cast<int>(lua_objlen(L, table));
  const std::size_t start = arguments.value("start", 0);
  const std::size_t count = arguments.value("count", 0);
  if (filter == "indexed") {
    // `start` counts from 0 and Lua from 1: start 100 and count 50 list [101] to [150], or stop at
    // [120] if the array part has 120 elements. A count of 0 means all the rest.
    const std::size_t end =
        count == 0 ? static_cast<std::size_t>(indexed)
                   : std::min<std::size_t>(static_cast<std::size_t>(indexed), start + count);
    for (std::size_t i = start; i < end; ++i) {
      lua_rawgeti(L, table, static_cast<int>(i + 1));
      variables.push_back(Named("[" + std::to_string(i + 1) + "]", -1));
      lua_pop(L, 1);
    }
    return;
  }
  // Named children, sorted by name: every key outside the array part.
  std::vector<std::pair<std::string, int>> named;  // name, key slot in a scratch table
  // The scratch table keeps the real keys, because a shown name cannot always be turned back into
  // its key. Each name carries its slot number through the sort.
  lua_newtable(L);
  const int keys = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    lua_pop(L, 1);
    const bool inArray = lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) >= 1 &&
                         lua_tonumber(L, -1) <= indexed &&
                         lua_tonumber(L, -1) == static_cast<int>(lua_tonumber(L, -1));
    if (inArray) continue;
    named.emplace_back(KeyName(L, -1), static_cast<int>(named.size() + 1));
    lua_pushvalue(L, -1);
    lua_rawseti(L, keys, static_cast<int>(named.size()));
  }
  std::sort(named.begin(), named.end());
  std::size_t first = filter == "named" ? start : 0;
  std::size_t end = named.size();
  if (filter == "named" && count > 0) end = std::min(end, start + count);
  // Without a filter the list is capped: of 1500 named children the first 1000 by name are listed.
  if (filter.empty()) end = std::min(end, kMaxChildren);
  for (std::size_t i = first; i < end; ++i) {
    lua_rawgeti(L, keys, named[i].second);
    // Replaces the key by its value. The raw read runs no __index metamethod, so listing a table
    // does not call into scripts here.
    lua_rawget(L, table);
    variables.push_back(Named(named[i].first, -1));
    lua_pop(L, 1);
  }
  if (lua_getmetatable(L, table) != 0 && (filter.empty() || end == named.size())) {
    variables.push_back(Named("[metatable]", -1));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  if (!filter.empty()) return;
  // The array part gets the room that is left: 300 children already listed leave space for 700
  // elements.
  for (int i = 1; i <= indexed && variables.size() < kMaxChildren; ++i) {
    lua_rawgeti(L, table, i);
    variables.push_back(Named("[" + std::to_string(i) + "]", -1));
    lua_pop(L, 1);
  }
}

// A bound object's metatable is its class: `__index` is a closure whose second upvalue is the
// table of property getters (a base class's getters through that table's own `__index`).
bool Variables::PushGetters(int object) {
  return luabind::PushGetters(L_, object);
}

void Variables::ListObject(int object, nlohmann::json& variables) {
  lua_State* L = L_;
  std::vector<std::string> names;
  if (!PushGetters(object)) return;
  // Up the getters' __index chain: the base classes' properties.
  for (int depth = 0; depth < 32 && lua_istable(L, -1); ++depth) {
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
      lua_pop(L, 1);
      // The type is tested first, as lua_tostring would change a number key in place and break
      // lua_next.
      if (lua_type(L, -1) == LUA_TSTRING) names.emplace_back(lua_tostring(L, -1));
    }
    // Puts the next table of the chain, or nil, in place of the current one. Exactly one value is
    // on top when the loop ends, which the pop below it removes.
    if (luaL_getmetafield(L, -1, "__index") == 0) lua_pushnil(L);
    lua_remove(L, -2);
  }
  lua_pop(L, 1);
  std::sort(names.begin(), names.end());
  // A property that both a class and its base define appears once; the sort above brings the
  // duplicates together.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const std::string& name : names) {
    // Reading a property runs its getter, which may raise an error. The protected call turns that
    // into an "error" entry for this property, and the others are still listed.
    lua_pushcfunction(L, [](lua_State* S) {
      lua_gettable(S, 1);
      return 1;
    });
    lua_pushvalue(L, object);
    lua_pushstring(L, name.c_str());
    if (lua_pcall(L, 2, 1, 0) != 0) {
      nlohmann::json v = {{"name", name},
                          {"value", lua_isstring(L, -1) ? lua_tostring(L, -1) : "(error)"},
                          {"type", "error"},
                          {"variablesReference", 0}};
      variables.push_back(std::move(v));
    } else {
      variables.push_back(Named(name, -1));
    }
    lua_pop(L, 1);
  }
}

bool Variables::Set(int reference, const std::string& name, nlohmann::json& variable,
                    std::string& error) {
  lua_State* L = L_;
  if (L == nullptr || reference < 1 || reference > static_cast<int>(entries_.size())) {
    lua_pop(L, 1);
    error = "no such variable reference";
    return false;
  }
  const Entry entry = entries_[reference - 1];
  // The stack index of the new value. Whatever the branches leave above it is dropped, and the
  // last lua_settop removes the value itself.
  const int value = lua_gettop(L);
  bool done = false;
  if (entry.scope && entry.kind != Scope::Globals) {
    lua_State* thread = entry.frame.thread;
    lua_Debug ar;
    if (lua_getstack(thread, entry.frame.level, &ar) != 0) {
      if (entry.kind == Scope::Locals) {
        int found = 0;
        for (int i = 1;; ++i) {
          const char* local = lua_getlocal(thread, &ar, i);
          if (local == nullptr) break;
          lua_pop(thread, 1);
          // No break here: the last local of that name wins, the same one ListLocals shows.
          if (name == local) found = i;
        }
        if (found != 0) {
          lua_pushvalue(L, value);
          // lua_setlocal takes the value from the frame's own thread, so a copy is moved there.
          MoveTop(L, thread);
          lua_setlocal(thread, &ar, found);
          done = true;
        }
      } else {
        lua_getinfo(thread, "f", &ar);
        MoveTop(thread, L);
        for (int i = 1;; ++i) {
          const char* up = lua_getupvalue(L, -1, i);
          if (up == nullptr) break;
          lua_pop(L, 1);
          if (name == up || name == "[" + std::to_string(i) + "]") {
            lua_pushvalue(L, value);
            // Other closures that share this upvalue see the new value too.
            lua_setupvalue(L, -2, i);
            done = true;
            break;
          }
        }
        lua_pop(L, 1);
      }
    }
    if (!done) error = "no variable " + name + " in this scope";
  } else {
    if (!entry.scope) {
      PushValue(entry);
    } else if (PushFunction(entry)) {
      lua_getfenv(L, -1);
      lua_remove(L, -2);
    } else {
      // If the frame is gone, nil stands in for the table, so the stack keeps its layout and
      // ProtectedSet fails with Lua's own error.
      lua_pushnil(L);
    }
    if (!PushKey(L, name)) {
      error = "cannot assign to " + name;
      lua_pop(L, 1);
    } else {
      lua_pushvalue(L, value);
      done = ProtectedSet(L, error);
    }
    lua_settop(L, value);
  }
  // Describes the value that was assigned and does not read it back, so a conversion made by a
  // setter does not show.
  if (done) variable = Describe(value);
  lua_settop(L, value - 1);
  return done;
}

}  // namespace devtools
