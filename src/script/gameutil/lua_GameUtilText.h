#pragma once

#include <lua.hpp>

// GameUtil text utilities: Base64, MD5, URL escaping, the key-cycled XOR, identifiers, day counts.
namespace script::gameutil {

extern const lua_CFunction StringToBase64;
extern const lua_CFunction Base64ToString;
extern const lua_CFunction GetMD5;
extern const lua_CFunction EscapeURL;
extern const lua_CFunction GetXOR;
extern const lua_CFunction NewGUID;
extern const lua_CFunction ConvertTimestampToPastDays;

}  // namespace script::gameutil
