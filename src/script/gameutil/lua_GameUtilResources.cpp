/*
 * Gives scripts functions to load and unload assets, read resource settings and find out which
 * resource version is installed or on offer. Loading and the remote version query are
 * asynchronous: both hand a task to the resources manager and return nothing to the script, whose
 * callback later receives the result. The local and the remote version share one parser, which
 * picks the entry for the running platform. The remaining functions answer or act at once.
 */
#include "script/gameutil/lua_GameUtilResources.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "data/OrnLanguage.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequests.h"
#include "host/VelGlobal.h"
#include "luabind/Guarded.h"
#include "luabind/Objects.h"
#include "luabind/ScriptCallbackRef.h"
#include "resources/AssetBundleManager.h"
#include "resources/ResourcesManager.h"
#include "script/ScriptContext.h"

namespace script::gameutil {
namespace {

using resources::ResourcesManager;

// The field `name` of the table at index 1 when it is a string; "" otherwise. Read raw: a
// metamethod raising an error here would skip the destructors of this frame.
std::string StringField(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_rawget(L, 1);
  std::string value;
  if (lua_type(L, -1) == LUA_TSTRING) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    // Copied with its length, so embedded zero bytes survive, and before the pop, after which Lua
    // may free the string.
    value.assign(text, length);
  }
  lua_pop(L, 1);
  return value;
}

// Script arguments: a table with abName and resName, the callback, and an optional type name. A
// first argument that is not a table leaves both names empty and ends in the error branch, where
// the callback is never called.
int Load(lua_State* L) {
  engine::Engine& engine = ScriptContext::From(L).engine();
  std::string abName;
  std::string resName;
  if (lua_istable(L, 1)) {
    abName = StringField(L, "abName");
    resName = StringField(L, "resName");
  }
  if (abName.empty() || resName.empty()) {
    engine::Log::Error("错误的资源路径 " + abName + "  " + resName);
    return 0;
  }
  std::string typeName;
  // Only a real string counts; a number or nil leaves the type name empty.
  if (lua_type(L, 3) == LUA_TSTRING) typeName = lua_tostring(L, 3);
  std::shared_ptr<luabind::ScriptCallbackRef> callback =
      luabind::ScriptCallbackRef::FromValue(L, 2);
  auto onloaded = [callback, abName, resName](
                      const std::shared_ptr<resources::AssetBundleLoadAssetOperation>& operation) {
    std::shared_ptr<engine::Asset> asset = operation->GetAssetObject();
    // A failed load is only logged; the script callback does not run, so a script cannot wait on
    // it to learn of the failure.
    if (!asset) {
      engine::Log::Info("资源加载失败: " + abName + " " + resName);
      return;
    }
    // The capture shares ownership of the asset, keeping it alive until it has been pushed.
    callback->Call([asset](lua_State* state) { luabind::PushObject(state, asset.get()); });
  };
  ResourcesManager& facade = ResourcesManager::GetInstance(engine);
  facade.StartTask(facade.AsyncLoadResource(abName, resName, std::move(onloaded), false, typeName));
  return 0;
}

std::string Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return "";
  // For " ab " the first kept index is 1 and the last is 2, giving a length of 2 - 1 + 1 = 2.
  return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

void ForceUnload(ScriptContext& context, std::string_view list) {
  std::vector<std::string> prefixes;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    // Without a further comma the count is huge and substr cuts it at the end of the list. Empty
    // pieces are kept: "a, b," gives "a", "b" and "".
    prefixes.push_back(Trim(list.substr(start, comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  ResourcesManager::GetInstance(context.engine()).ForceUnloadAsset(prefixes);
}

void ListPacks(ScriptContext& context) {
  resources::AssetBundleManager::GetInstance(context.engine()).AssetBundleLoadeds();
}

int LoadMode() {
  return static_cast<int>(ResourcesManager::m_LoadResourcesMode);
}

bool RealtimeResources() {
  return ResourcesManager::m_RealtimeResources;
}

std::string AppUpdateInfo(ScriptContext& context) {
  return ResourcesManager::GetInstance(context.engine()).UpdateJsonString();
}

// The value under the platform folder name of a version list; "" when absent.
std::string PlatformVersion(std::optional<std::string_view> text) {
  const data::OrnLanguage list(text);
  const std::string* value = list.Find(host::VelGlobal::platformName);
  // Returned as a copy, because the pointer leads into the local list.
  return value != nullptr ? *value : std::string();
}

std::string LocalVersion() {
  std::ifstream in(host::VelGlobal::AssetBundlesDownloadPath() + host::VelGlobal::VersionFileName,
                   std::ios::binary);
  if (!in) return "";
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  return PlatformVersion(text);
}

// Both pointers are taken by value so that the coroutine owns them while it is suspended. The
// callback runs after a failed request too, with an empty version.
engine::Task FetchNewestVersion(std::shared_ptr<engine::WebRequest> request,
                                std::shared_ptr<luabind::ScriptCallbackRef> callback) {
  co_await engine::WaitForRequest(request);
  const std::string version =
      request->succeeded() ? PlatformVersion(request->text()) : std::string();
  callback->Call(std::string_view(version));
}

void NewestVersion(lua_State* L, ScriptContext& context) {
  std::shared_ptr<luabind::ScriptCallbackRef> callback =
      luabind::ScriptCallbackRef::FromValue(L, 1);
  static std::mt19937 random{std::random_device{}()};
  // Always six digits; the changing query makes it unlikely that a cache keyed by URL answers with
  // an old list.
  const int salt = std::uniform_int_distribution<int>(100000, 999999)(random);
  engine::Engine& engine = context.engine();
  engine::WebRequestSpec spec =
      engine::WebRequestSpec::Get(host::VelGlobal::BaseDownloadResourceURL() +
                                  host::VelGlobal::VersionFileName + "?t=" + std::to_string(salt));
  // Must be set before Send, which is given the spec by move.
  spec.maxBodyBytes = host::VelGlobal::HttpMaxBodyBytes();
  auto request = engine.web().Send(std::move(spec));
  ResourcesManager& facade = ResourcesManager::GetInstance(engine);
  facade.StartTask(FetchNewestVersion(std::move(request), std::move(callback)));
}

}  // namespace

const lua_CFunction AsyncLoad = &luabind::Guarded<&Load>;
const lua_CFunction LuaForceUnloadResource = luabind::Fn<&ForceUnload>;
const lua_CFunction ABS = luabind::Fn<&ListPacks>;
const lua_CFunction GetLoadResourcesMode = luabind::Fn<&LoadMode>;
const lua_CFunction GetIsRealtimeResources = luabind::Fn<&RealtimeResources>;
const lua_CFunction GetAppUpdateInfo = luabind::Fn<&AppUpdateInfo>;
const lua_CFunction GetLocalResourceVersionString = luabind::Fn<&LocalVersion>;
const lua_CFunction GetNewestResourceVersionString = luabind::Fn<&NewestVersion>;

}  // namespace script::gameutil
