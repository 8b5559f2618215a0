/*
 * Reads single project files for the editor and hands them out as decoded assets or as sprites.
 * Get refuses anything outside a debug run or the project folder, then looks in the engine's Cache
 * and only then on disk; GetSprite builds on Get and keeps its sprites in the same Cache.
 */
#include "mapeditor/EditorAssets.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/AssetDecoder.h"
#include "engine/resources/TextureAsset.h"
#include "host/VelGlobal.h"

namespace mapeditor {
namespace {

namespace fs = std::filesystem;

// Project paths start at "Assets/" and never climb out of it.
bool IsProjectPath(std::string_view path) {
  if (!path.starts_with("Assets/")) return false;
  const fs::path p{std::string(path)};
  // Compares whole path parts, so "Assets/a/../b" is refused while a file named "a..b" passes.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::shared_ptr<engine::Asset> ReadAsset(const fs::path& file, const std::string& name) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return nullptr;
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // A file that could not be opened has its fail bit set without the end-of-file bit, so it ends
  // here and not in the decoder.
  if (!in.good() && !in.eof()) return nullptr;
  std::string error;
  auto asset =
      engine::AssetDecoder::Decode(name, std::move(bytes), host::VelGlobal::PackLimits(), error);
  if (!asset) engine::Log::Error("editor asset " + file.string() + " does not load: " + error);
  return asset;
}

}  // namespace

std::shared_ptr<engine::Asset> EditorAssets::Get(engine::Engine& engine, std::string_view path) {
  if (!host::VelGlobal::IsDebug || !IsProjectPath(path)) return nullptr;
  Cache& cache = engine.Service<Cache>();
  if (const auto it = cache.assets.find(path); it != cache.assets.end()) return it->second;
  const fs::path client = (fs::path(host::VelGlobal::dataPath) / "..").lexically_normal();
  const std::string name(path);
  std::shared_ptr<engine::Asset> asset;
  // A path with a known extension is tried as it stands. Otherwise, or when that gives nothing,
  // the extensions are appended in turn and the first file that decodes wins: "Assets/x" tries
  // "Assets/x.prefab.json", then "Assets/x.png", then "Assets/x.jpg".
  if (engine::AssetDecoder::IsKnownKind(name)) asset = ReadAsset(client / name, name);
  for (const char* extension : {".prefab.json", ".png", ".jpg"}) {
    if (asset) break;
    asset = ReadAsset(client / (name + extension), name + extension);
  }
  // Misses are not kept: the designer may add the file while the editor runs.
  if (asset) cache.assets.emplace(name, asset);
  return asset;
}

std::shared_ptr<engine::Sprite> EditorAssets::GetSprite(engine::Engine& engine,
                                                        std::string_view path) {
  Cache& cache = engine.Service<Cache>();
  if (const auto it = cache.sprites.find(path); it != cache.sprites.end()) return it->second;
  // An asset of another kind, such as a template, fails the cast and gives no sprite.
  const auto texture = std::dynamic_pointer_cast<engine::TextureAsset>(Get(engine, path));
  if (!texture) return nullptr;
  auto sprite = engine::Sprite::Create(texture->texture(),
                                       engine::Rect(0, 0, static_cast<float>(texture->width()),
                                                    static_cast<float>(texture->height())),
                                       {0.5f, 0.5f});
  if (sprite) cache.sprites.emplace(std::string(path), sprite);
  return sprite;
}

}  // namespace mapeditor
