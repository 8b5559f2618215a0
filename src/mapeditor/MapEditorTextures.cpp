/*
 * Starts an asynchronous texture load and hands the result to the caller's callback.
 */
#include "mapeditor/MapEditorTextures.h"

#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/resources/TextureAsset.h"
#include "resources/ResourcesManager.h"

namespace mapeditor {

void MapEditorTextures::Load(engine::Component& owner, const std::string& path, Loaded loaded) {
  auto& facade = resources::ResourcesManager::GetInstance(owner.engine());
  // The load can outlast the owner. The captured Ref then tests false and the callback, which may
  // use the owner, is skipped.
  engine::Ref<engine::Component> alive(&owner);
  facade.StartTask(facade.AsyncLoadResource(
      "ab_map", path,
      [alive, path, loaded = std::move(loaded)](
          const std::shared_ptr<resources::AssetBundleLoadAssetOperation>& op) {
        const auto texture = op->GetAsset<engine::TextureAsset>();
        if (!texture) {
          engine::Log::Error("资源加载失败: " + path);
          return;
        }
        if (alive && loaded) loaded(texture);
      },
      false, ""));
}

}  // namespace mapeditor
