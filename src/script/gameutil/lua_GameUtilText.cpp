/*
 * Wraps the text helpers of TextUtil and the day count of TimeZone as Lua functions. Arguments are
 * checked and viewed without copying, handed to the helper, and the result is pushed with its
 * explicit length. Wrong arguments and undecodable input are thrown as ScriptError, which relies
 * on the functions being registered through Guarded.
 */
#include "script/gameutil/lua_GameUtilText.h"

#include <string>
#include <string_view>

#include "luabind/Bind.h"
#include "script/TextUtil.h"
#include "script/TimeZone.h"

namespace script::gameutil {
namespace {

using luabind::ScriptError;

// A text argument: strings and numbers count; anything else fails the call.
std::string_view Text(lua_State* L, int index, const char* function) {
  // lua_isstring also accepts numbers, which lua_tolstring below converts to strings in place on
  // the stack.
  if (!lua_isstring(L, index)) {
    throw ScriptError(std::string(function) + ": param " + std::to_string(index) +
                      " must be string");
  }
  // The view points into memory owned by Lua and holds only while the value stays on the stack.
  // Taking the length keeps embedded zero bytes.
  std::size_t length = 0;
  const char* text = lua_tolstring(L, index, &length);
  return {text, length};
}

// Reinterprets the same memory without a copy, so the result lives no longer than the text behind
// it.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void Push(lua_State* L, std::string_view text) { lua_pushlstring(L, text.data(), text.size()); }

int ToBase64(lua_State* L) {
  Push(L, TextUtil::ToBase64(Bytes(Text(L, 1, "StringToBase64"))));
  return 1;
}

// Decoded bytes may include zeros, hence the push by length. Invalid input raises a script error,
// which keeps it distinct from a valid empty result.
int FromBase64(lua_State* L) {
  const auto bytes = TextUtil::FromBase64(Text(L, 1, "Base64ToString"));
  if (!bytes) throw ScriptError("Base64ToString: the text is not valid Base64");
  lua_pushlstring(L, reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return 1;
}

int Md5(lua_State* L) {
  Push(L, TextUtil::Md5Hex(Bytes(Text(L, 1, "GetMD5"))));
  return 1;
}

int Escape(lua_State* L) {
  Push(L, TextUtil::EscapeUrl(Text(L, 1, "EscapeURL")));
  return 1;
}

// The key is the first argument and the text the second; the parameter number in the error tells
// which one was wrong.
int Xor(lua_State* L) {
  const std::string_view key = Text(L, 1, "GetXOR");
  Push(L, TextUtil::Xor(key, Text(L, 2, "GetXOR")));
  return 1;
}

std::string Guid() { return TextUtil::NewGuid(); }

// Takes the start, the end and a time zone id. The zone matters because the day boundary depends
// on it; an unknown id raises an error and no default zone is used.
int PastDays(lua_State* L) {
  const std::int64_t start = luabind::ReadInteger(L, 1);
  const std::int64_t end = luabind::ReadInteger(L, 2);
  const std::string_view id = Text(L, 3, "ConvertTimestampToPastDays");
  const auto zone = TimeZone::Load(id);
  if (!zone) {
    throw ScriptError("ConvertTimestampToPastDays: unknown time zone '" + std::string(id) + "'");
  }
  // Pushed as a Lua number, whatever integer width DayOf returns.
  lua_pushnumber(L, static_cast<lua_Number>(zone->DayOf(start, end)));
  return 1;
}

}  // namespace

const lua_CFunction StringToBase64 = &luabind::Guarded<&ToBase64>;
const lua_CFunction Base64ToString = &luabind::Guarded<&FromBase64>;
const lua_CFunction GetMD5 = &luabind::Guarded<&Md5>;
const lua_CFunction EscapeURL = &luabind::Guarded<&Escape>;
const lua_CFunction GetXOR = &luabind::Guarded<&Xor>;
const lua_CFunction NewGUID = luabind::Fn<&Guid>;
const lua_CFunction ConvertTimestampToPastDays = &luabind::Guarded<&PastDays>;

}  // namespace script::gameutil
