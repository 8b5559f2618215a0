/*
 * Turns a module name into a script, either through the development folder or by loading a text
 * asset from the script pack.
 */
#include "resources/ResourcesScriptSource.h"

#include "engine/resources/TextAsset.h"
#include "host/VelGlobal.h"
#include "resources/ResourcesManager.h"

namespace resources {

luabind::ScriptSource::Script ResourcesScriptSource::Load(std::string_view moduleName) {
  if (ResourcesManager::m_LoadResourcesMode == host::ResourceMode::Local)
    return local_.Load(moduleName);
  const std::string path = "Assets/Lua/" + std::string(moduleName) + ".txt";
  Script script{path, "@" + path, std::nullopt};
  auto text = std::dynamic_pointer_cast<engine::TextAsset>(
      ResourcesManager::GetInstance(engine_).SyncLoadResource(host::VelGlobal::m_luaAssetBundle,
                                                              path));
  // A null result or an asset that isn't text leaves the bytes unset, though the script still
  // carries the path tried.
  if (text) script.bytes.emplace(text->bytes().begin(), text->bytes().end());
  return script;
}

}  // namespace resources
