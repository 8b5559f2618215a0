#pragma once

#include <lua.hpp>

// GameUtil functions over the platform services: ads, purchases, social sign-in and its events,
// the crash reporter.
namespace script::gameutil {

extern const lua_CFunction BuglySetUserId;
extern const lua_CFunction BuglyReportException;
extern const lua_CFunction LuaIronManagerAgent;
extern const lua_CFunction LuaIronManagerInit;
extern const lua_CFunction FBLogin;
extern const lua_CFunction FBLoginEvent;
extern const lua_CFunction FBLoginOut;
extern const lua_CFunction GoogleLogin;
extern const lua_CFunction FBPayEventCustom;
extern const lua_CFunction FBPayEvent;
extern const lua_CFunction SDKInit;
extern const lua_CFunction SDKPay;

}  // namespace script::gameutil
