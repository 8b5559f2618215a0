#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Component;
class TextureAsset;
}  // namespace engine

namespace mapeditor {

// Textures the panel shows, loaded from the pack "ab_map" through the resources facade.
class MapEditorTextures {
 public:
  using Loaded = std::function<void(const std::shared_ptr<engine::TextureAsset>&)>;

  // Loads the texture at `path`; `loaded` runs with it while `owner` still exists. A texture
  // that does not arrive is logged as "资源加载失败: " followed by the path.
  static void Load(engine::Component& owner, const std::string& path, Loaded loaded);
};

}  // namespace mapeditor
