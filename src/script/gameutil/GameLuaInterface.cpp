/*
 * Installs the host functions that scripts reach through the global table GameUtil. Table lists
 * each Lua name with its C function, Register keeps the entries that have a function in Lua_funcs
 * and then writes them into the Lua table as closures. Each closure carries the script context as
 * its upvalue, which is how a plain C function finds its context. Lua_funcs is static and
 * therefore shared by all Lua states, so it reflects only the latest Register call.
 */
#include "script/gameutil/GameLuaInterface.h"

#include "script/gameutil/lua_GameUtilFiles.h"
#include "script/gameutil/lua_GameUtilGeometry.h"
#include "script/gameutil/lua_GameUtilHost.h"
#include "script/gameutil/lua_GameUtilHttp.h"
#include "script/gameutil/lua_GameUtilPlatform.h"
#include "script/gameutil/lua_GameUtilPrefs.h"
#include "script/gameutil/lua_GameUtilRender.h"
#include "script/gameutil/lua_GameUtilResources.h"
#include "script/gameutil/lua_GameUtilScenes.h"
#include "script/gameutil/lua_GameUtilSettings.h"
#include "script/gameutil/lua_GameUtilText.h"
#include "script/gameutil/lua_VelThreadManager.h"
#include "script/gameutil/lua_VelTimerManager.h"

namespace script {

// The GameUtil table in registration order. A function not built yet has a null entry at its
// place: give it its family's function when it exists.
std::vector<GameLuaInterface::Function> GameLuaInterface::Table() {
  // The list is built when Table is called and not as a global, because some entries, such as
  // GetUserFilesDirectory, are variables defined in another source file whose initialisation order
  // against this one is not fixed. The names are string literals, so copies of an entry keep a
  // valid pointer. Names should be unique: with two equal ones, Lua_funcs would hold both, but the
  // later one would win in the Lua table.
  return {
      {"StringToBase64", gameutil::StringToBase64},
      {"Base64ToString", gameutil::Base64ToString},
      {"SetSpriteRendererColor", gameutil::SetSpriteRendererColor},
      {"WorldToViewportPoint", gameutil::WorldToViewportPoint},
      {"WorldToScreenPoint", gameutil::WorldToScreenPoint},
      {"RaycastByTouch", gameutil::RaycastByTouch},
      {"RaycastByScreen", gameutil::RaycastByScreen},
      {"RaycastAllByScreen", gameutil::RaycastAllByScreen},
      {"RaycastIgnoreLayerByScreen", gameutil::RaycastIgnoreLayerByScreen},
      {"RaycastByViewport", gameutil::RaycastByViewport},
      {"RaycastByDirection", gameutil::RaycastByDirection},
      {"SetCameraRayLength", gameutil::SetCameraRayLength},
      {"GetMainCameraMoveDirection", gameutil::GetMainCameraMoveDirection},
      {"GetMainCameraMovePosition", gameutil::GetMainCameraMovePosition},
      {"LuaLoadScene", gameutil::LuaLoadScene},
      {"AsyncLoad", gameutil::AsyncLoad},
      {"LuaForceUnloadResource", gameutil::LuaForceUnloadResource},
      {"ABS", gameutil::ABS},
      {"GetLoadResourcesMode", gameutil::GetLoadResourcesMode},
      {"GetIsRealtimeResources", gameutil::GetIsRealtimeResources},
      {"GetAppUpdateInfo", gameutil::GetAppUpdateInfo},
      {"GetAppVersionInfo", gameutil::GetAppVersionInfo},
      {"GetLocalResourceVersionString", gameutil::GetLocalResourceVersionString},
      {"GetNewestResourceVersionString", gameutil::GetNewestResourceVersionString},
      {"GetMultiLanguageState", gameutil::GetMultiLanguageState},
      {"GetDefaultLanguage", gameutil::GetDefaultLanguage},
      {"BuglySetUserId", gameutil::BuglySetUserId},
      {"BuglyReportException", gameutil::BuglyReportException},
      {"RequestHttpTxt", gameutil::RequestHttpTxt},
      {"RequestHttpTexture", gameutil::RequestHttpTexture},
      {"HttpPostUpload", gameutil::HttpPostUpload},
      {"HttpPostDownload", gameutil::HttpPostDownload},
      {"HttpGet", gameutil::HttpGet},
      {"HttpPost", gameutil::HttpPost},
      {"GetUserFilesDirectory", gameutil::GetUserFilesDirectory},
      {"CreateDirectory", gameutil::CreateDirectory},
      {"DeleteDirectoryOrFile", gameutil::DeleteDirectoryOrFile},
      {"IsExistFile", gameutil::IsExistFile},
      {"GetFileBytes", gameutil::GetFileBytes},
      {"GetFileTxt", gameutil::GetFileTxt},
      {"IsExistDirectory", gameutil::IsExistDirectory},
      {"GetAllFileAndDirectory", gameutil::GetAllFileAndDirectory},
      {"WriteStringToFile", gameutil::WriteStringToFile},
      {"WriteStringAsync", gameutil::WriteStringAsync},
      {"AddGlobalTimer", gameutil::AddGlobalTimer},
      {"AddGlobalLateTimer", gameutil::AddGlobalLateTimer},
      {"RemoveGlobalTimer", gameutil::RemoveGlobalTimer},
      {"GetTickCount", gameutil::GetTickCount},
      {"AngleAxis", gameutil::AngleAxis},
      {"Vector3Angle", gameutil::Vector3Angle},
      {"Vector2Angle", gameutil::Vector2Angle},
      {"Vector2SignedAngle", gameutil::Vector2SignedAngle},
      {"Vector2Distance", gameutil::Vector2Distance},
      {"Distance", gameutil::Distance},
      {"DistanceH", gameutil::DistanceH},
      {"Lerp", gameutil::Lerp},
      {"WorldToCamera", gameutil::WorldToCamera},
      {"CameraToWorld", gameutil::CameraToWorld},
      {"SetDebug", gameutil::SetDebug},
      {"GetIsDebug", gameutil::GetIsDebug},
      {"GetIsUseSDK", gameutil::GetIsUseSDK},
      {"GetIsResetAccount", gameutil::GetIsResetAccount},
      {"GetUCToken", gameutil::GetUCToken},
      {"GetLoginIPAndPort", gameutil::GetLoginIPAndPort},
      {"GetCurrentChannel", gameutil::GetCurrentChannel},
      {"GetTDGAAppIdAndChannel", gameutil::GetTDGAAppIdAndChannel},
      {"GetTDGACurrencyType", gameutil::GetTDGACurrencyType},
      {"GC", gameutil::GC},
      {"GetMonoTotalMemory", gameutil::GetMonoTotalMemory},
      {"DetachObjectFromLuaUserdata", gameutil::DetachObjectFromLuaUserdata},
      {"IsRunningInEditor", gameutil::IsRunningInEditor},
      {"SetTimeScale", gameutil::SetTimeScale},
      {"NewGUID", gameutil::NewGUID},
      {"ReleaseGame", gameutil::ReleaseGame},
      {"BeginSamp", gameutil::BeginSamp},
      {"EndSamp", gameutil::EndSamp},
      {"LuaIronManagerAgent", gameutil::LuaIronManagerAgent},
      {"LuaIronManagerInit", gameutil::LuaIronManagerInit},
      {"IsSameSceneObject", gameutil::IsSameSceneObject},
      {"Equals", gameutil::Equals},
      {"SetClipRegion", gameutil::SetClipRegion},
      {"GetUrlAtPosition", gameutil::GetUrlAtPosition},
      {"GetMD5", gameutil::GetMD5},
      {"LuaGetDeviceUniqueIdentifier", gameutil::LuaGetDeviceUniqueIdentifier},
      {"GetAnimationNameList", gameutil::GetAnimationNameList},
      {"EscapeURL", gameutil::EscapeURL},
      {"SetSkeletonShader", gameutil::SetSkeletonShader},
      {"GetXOR", gameutil::GetXOR},
      {"ConvertTimestampToPastDays", gameutil::ConvertTimestampToPastDays},
      {"SetPlayerPerfsString", gameutil::SetPlayerPerfsString},
      {"GetPlayerPerfsString", gameutil::GetPlayerPerfsString},
      {"SetIsiPhoneX", gameutil::SetIsiPhoneX},
      {"FBLogin", gameutil::FBLogin},
      {"FBLoginEvent", gameutil::FBLoginEvent},
      {"FBLoginOut", gameutil::FBLoginOut},
      {"GoogleLogin", gameutil::GoogleLogin},
      {"FBPayEventCustom", gameutil::FBPayEventCustom},
      {"FBPayEvent", gameutil::FBPayEvent},
      {"SDKInit", gameutil::SDKInit},
      {"SDKPay", gameutil::SDKPay},
  };
}

void GameLuaInterface::Register(lua_State* L, ScriptContext& context) {
  // Starting from an empty list keeps a second Register call from holding each function twice.
  Lua_funcs.clear();
  // Entries without a function are left out, so a script finds nil under such a name, unless it
  // put its own value there, and can test for it before calling. A closure made from a null
  // pointer would crash when called.
  for (const Function& function : Table())
    if (function.function != nullptr) Lua_funcs.push_back(function);

  // Raw access throughout: scripts may have given the globals or the table metamethods.
  lua_pushliteral(L, "GameUtil");
  // Takes the key from the top of the stack and leaves the value in its place, nil when scripts
  // have not set GameUtil.
  lua_rawget(L, LUA_GLOBALSINDEX);
  // Any value that is not a table, nil included, is replaced by a new table. An existing table is
  // kept, and only the names installed below are overwritten in it.
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    // The size is a hint that reserves room for all the entries, so the table need not grow while
    // it is filled.
    lua_createtable(L, 0, static_cast<int>(Lua_funcs.size()));
    lua_pushliteral(L, "GameUtil");
    // The new table now lies under the key, at -2. A second reference to it is pushed because the
    // raw set takes both key and value off the stack, and the loop below still needs the table on
    // top.
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_GLOBALSINDEX);
  }
  // Each pass starts and ends with the GameUtil table on top of the stack, whether it was found or
  // newly made.
  for (const Function& function : Lua_funcs) {
    lua_pushstring(L, function.name);
    // A light userdata is a bare pointer that Lua does not own or free, so the context must
    // outlive every call made through these functions.
    lua_pushlightuserdata(L, context.upvalue());
    // Takes the pointer off the stack and stores it as upvalue 1 of the new closure.
    lua_pushcclosure(L, function.function, 1);
    // With the name and the closure pushed, the table is third from the top, hence -3; the set
    // removes both and leaves the table on top again.
    lua_rawset(L, -3);
  }
  // Removes the table, so Register leaves the stack at the height it found.
  lua_pop(L, 1);
}

}  // namespace script
