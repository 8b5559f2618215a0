/*
 * Declares the Lua functions through which scripts read process-wide settings and write the debug
 * flag and the screen notch values.
 */
#pragma once

#include <lua.hpp>

// GameUtil functions over the process settings (VelGlobal).
namespace script::gameutil {

// The extern is needed: a const at namespace scope otherwise has internal linkage, and other
// sources could not link to the definitions.
extern const lua_CFunction GetAppVersionInfo;
extern const lua_CFunction GetMultiLanguageState;
extern const lua_CFunction GetDefaultLanguage;
extern const lua_CFunction SetDebug;
extern const lua_CFunction GetIsDebug;
extern const lua_CFunction GetIsUseSDK;
extern const lua_CFunction GetIsResetAccount;
extern const lua_CFunction GetUCToken;
extern const lua_CFunction GetLoginIPAndPort;
extern const lua_CFunction GetCurrentChannel;
extern const lua_CFunction GetTDGAAppIdAndChannel;
extern const lua_CFunction GetTDGACurrencyType;
extern const lua_CFunction SetIsiPhoneX;

}  // namespace script::gameutil
