#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Asset;
class Engine;
class Sprite;
}  // namespace engine

namespace mapeditor {

// Development-time access to the project's assets by project path ("Assets/Arts/..."): the
// file under the project's client folder, decoded as packs decode it, trying the template and
// image extensions when the path has none. Only debug runs (VelGlobal::IsDebug) read anything;
// elsewhere, and for paths that leave the project or do not exist, the answer is none. Decoded
// assets are kept per engine, so every block of a kind shares one picture.
class EditorAssets {
 public:
  static std::shared_ptr<engine::Asset> Get(engine::Engine& engine, std::string_view path);
  // A texture at that path as a sprite over the whole image, pivot at its centre.
  static std::shared_ptr<engine::Sprite> GetSprite(engine::Engine& engine, std::string_view path);

  // Per-engine store of what was read.
  struct Cache {
    std::map<std::string, std::shared_ptr<engine::Asset>, std::less<>> assets;
    std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> sprites;
  };
};

}  // namespace mapeditor
