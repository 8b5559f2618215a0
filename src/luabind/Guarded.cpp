#include "luabind/Guarded.h"

#include <array>
#include <cstring>
#include <exception>

namespace luabind {
namespace {

using Message = std::array<char, 1024>;

void Copy(Message& message, const char* text) {
  std::strncpy(message.data(), text ? text : "", message.size() - 1);
  message.back() = '\0';
}

}  // namespace

int InvokeGuarded(lua_State* L, lua_CFunction body) {
  // Only trivially destructible locals here: lua_error below jumps straight over this frame.
  Message message;
  bool failed = false;
  int results = 0;
  try {
    results = body(L);
  } catch (const std::exception& e) {
    Copy(message, e.what());
    failed = true;
  } catch (...) {
    Copy(message, "unknown C++ exception");
    failed = true;
  }
  if (!failed) return results;
  lua_pushstring(L, message.data());
  return lua_error(L);
}

}  // namespace luabind
