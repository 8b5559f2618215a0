#include <string>

#include "luabind/Class.h"
#include "net/ByteArray.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

// Scripts see raw bytes as a binary-safe string.
std::string Bytes(const net::ByteArray& array) {
  return std::string(array.bytes.begin(), array.bytes.end());
}

}  // namespace

void BindByteArray(lua_State* L, ScriptContext& context) {
  luabind::Class<net::ByteArray>(L, "ByteArray", {}, context.upvalue())
      .Property("bytes", luabind::Fn<&Bytes>);
}

}  // namespace script
