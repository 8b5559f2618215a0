/*
 * Loads one named texture asset from a pack through the resource facade and assigns it to the
 * sibling texture widget, doing nothing when the widget is absent or already filled.
 */
#include "resources/TextureReload.h"

#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/TextureAsset.h"
#include "resources/ResourcesManager.h"
#include "uikit/UITexture.h"

namespace resources {

void TextureReload::Start() {
  if (!isNeed || assetbundleName.empty() || assetName.empty()) return;
  auto* widget = gameObject().GetComponent<uikit::UITexture>();
  if (widget == nullptr || widget->mainTexture) return;
  ResourcesManager& facade = ResourcesManager::GetInstance(engine());
  // Captures the names by copy and the widget through a Ref, never this, so the callback does not
  // depend on this component still existing when the load ends.
  auto onloaded = [target = engine::Ref<uikit::UITexture>(widget), pack = assetbundleName,
                   name =
                       assetName](const std::shared_ptr<AssetBundleLoadAssetOperation>& operation) {
    const auto texture = operation->GetAsset<engine::TextureAsset>();
    if (!texture) {
      engine::Log::Info("资源加载失败: " + pack + " " + name);
      return;
    }
    // The widget may have gone while the pack loaded.
    if (uikit::UITexture* live = target.get()) {
      live->mainTexture = texture->texture();
    }
  };
  facade.StartTask(
      facade.AsyncLoadResource(assetbundleName, assetName, std::move(onloaded), false, ""));
}

}  // namespace resources
