#pragma once

#include <lua.hpp>

// GameUtil functions over the HTTP request service.
namespace script::gameutil {

extern const lua_CFunction RequestHttpTxt;
extern const lua_CFunction RequestHttpTexture;
extern const lua_CFunction HttpPostUpload;
extern const lua_CFunction HttpPostDownload;
extern const lua_CFunction HttpGet;
extern const lua_CFunction HttpPost;

}  // namespace script::gameutil
