/*
 * Exposes the static fields of VelGlobal to scripts through small typed functions, which
 * luabind::Fn turns into Lua functions. Nothing is cached here: each getter reads the field when
 * called, so a script sees the current value, including one set through SetDebug or SetIsiPhoneX.
 * Those two are the only writers here.
 */
#include "script/gameutil/lua_GameUtilSettings.h"

#include <string>
#include <tuple>

#include "host/VelGlobal.h"
#include "luabind/Bind.h"

namespace script::gameutil {
namespace {

using host::VelGlobal;

// Scripts get four strings, even for the numeric build and version code; the fourth is the
// constant "0". The order is part of the contract, since Lua receives them by position.
std::tuple<std::string, std::string, std::string, std::string> AppVersionInfo() {
  return {VelGlobal::Version, std::to_string(VelGlobal::Build),
          std::to_string(VelGlobal::VersionCode), "0"};
}
bool MultiLanguage() { return VelGlobal::MultiLanguage; }
std::string DefaultLanguage() { return VelGlobal::DefaultLanguage; }
void Debug(bool on) { VelGlobal::IsDebug = on; }
bool IsDebug() { return VelGlobal::IsDebug; }
bool IsUseSDK() { return VelGlobal::IsUseSDK; }
bool IsResetAccount() { return VelGlobal::IsResetAccount; }
std::string UCToken() { return VelGlobal::UCToken; }
// Address first, then the port as a number, unlike the all-string version values above.
std::tuple<std::string, int> LoginIPAndPort() {
  return {VelGlobal::mLoginIP, VelGlobal::mLoginPort};
}
// Scripts see the enum's numeric value, so renumbering the enum changes what they compare against.
int CurrentChannel() { return static_cast<int>(VelGlobal::mChannelType); }
std::tuple<std::string, std::string> TDGAAppIdAndChannel() {
  return {VelGlobal::TDGAAppId, VelGlobal::TDGAAppChannel};
}
std::string TDGACurrencyType() { return VelGlobal::TDGACurrencyType; }
// Both fields are overwritten on each call, so the height must be passed again even when only the
// flag changes.
void IsiPhoneX(bool notch, int height) {
  VelGlobal::iPhoneX = notch;
  VelGlobal::BangsHigh = height;
}

}  // namespace

const lua_CFunction GetAppVersionInfo = luabind::Fn<&AppVersionInfo>;
const lua_CFunction GetMultiLanguageState = luabind::Fn<&MultiLanguage>;
const lua_CFunction GetDefaultLanguage = luabind::Fn<&DefaultLanguage>;
const lua_CFunction SetDebug = luabind::Fn<&Debug>;
const lua_CFunction GetIsDebug = luabind::Fn<&IsDebug>;
const lua_CFunction GetIsUseSDK = luabind::Fn<&IsUseSDK>;
const lua_CFunction GetIsResetAccount = luabind::Fn<&IsResetAccount>;
const lua_CFunction GetUCToken = luabind::Fn<&UCToken>;
const lua_CFunction GetLoginIPAndPort = luabind::Fn<&LoginIPAndPort>;
const lua_CFunction GetCurrentChannel = luabind::Fn<&CurrentChannel>;
const lua_CFunction GetTDGAAppIdAndChannel = luabind::Fn<&TDGAAppIdAndChannel>;
const lua_CFunction GetTDGACurrencyType = luabind::Fn<&TDGACurrencyType>;
const lua_CFunction SetIsiPhoneX = luabind::Fn<&IsiPhoneX>;

}  // namespace script::gameutil
