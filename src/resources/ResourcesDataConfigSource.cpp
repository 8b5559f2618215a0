/*
 * Fetches a configuration table by name, from a file or from an already loaded data pack, choosing
 * afresh at each call by ResourcesManager's static mode and switch.
 */
#include "resources/ResourcesDataConfigSource.h"

#include "engine/log/Log.h"
#include "engine/resources/TextAsset.h"
#include "host/VelGlobal.h"
#include "resources/ResourcesManager.h"

namespace resources {

std::optional<data::DataConfigSource::Table> ResourcesDataConfigSource::Load(
    std::string_view configName) {
  using host::ResourceMode;
  const ResourceMode mode = ResourcesManager::m_LoadResourcesMode;
  if (mode == ResourceMode::Local ||
      (mode == ResourceMode::LocalSimulate && ResourcesManager::m_ReaktimeConfig)) {
    return files_.Load(configName);
  }
  const std::string assetName = "Assets/Data/" + std::string(configName);
  // Null covers a pack not loaded yet, a missing asset and one that is not a TextAsset, so the
  // data pack must be loaded before this runs.
  auto text = std::dynamic_pointer_cast<engine::TextAsset>(
      ResourcesManager::GetInstance(engine_).SyncLoadResource(host::VelGlobal::m_dataAssetBundle,
                                                              assetName));
  if (!text) {
    engine::Log::Error("读取配置文件失败 = " + assetName);
    return std::nullopt;
  }
  return Table{assetName, {text->bytes().begin(), text->bytes().end()}, data::TextEncoding::Utf8};
}

}  // namespace resources
