#pragma once

#include <lua.hpp>

// GameUtil functions over the device's files and directories.
namespace script::gameutil {

extern const lua_CFunction GetUserFilesDirectory;
extern const lua_CFunction CreateDirectory;
extern const lua_CFunction DeleteDirectoryOrFile;
extern const lua_CFunction IsExistFile;
extern const lua_CFunction GetFileBytes;
extern const lua_CFunction GetFileTxt;
extern const lua_CFunction IsExistDirectory;
extern const lua_CFunction GetAllFileAndDirectory;
extern const lua_CFunction WriteStringToFile;

}  // namespace script::gameutil
