/*
 * Finds an asset of a pack in the project's source folders and decodes it. A request passes a name
 * check, then the pack map, read once and kept, selects the packs that match; their atlases are
 * tried before their folders. Files and atlases built on the spot both go through the asset
 * decoder with the configured pack limits, and a texture is finally wrapped when a sprite was
 * asked for. A null result with no reason means that the asset does not exist, so callers need to
 * start with an empty error.
 */
#include "resources/LocalAssetSource.h"

#include <exception>
#include <system_error>
#include <utility>
#include <vector>

#include "data/FileBytes.h"
#include "engine/resources/AssetDecoder.h"
#include "engine/resources/AtlasAsset.h"
#include "engine/resources/SpriteAsset.h"
#include "engine/resources/TextureAsset.h"
#include "host/VelGlobal.h"
#include "resources/AtlasBuilder.h"
#include "resources/ProjectFiles.h"

namespace resources {
namespace {

namespace fs = std::filesystem;

// "Assets/..." with no empty, "." or ".." segment and no backslash.
bool IsLocalAssetName(std::string_view name) {
  // The loop then checks one segment at a time. "Assets/a/../b" stops at "..", and "Assets/a/"
  // stops at the empty segment after its last slash.
  if (!name.starts_with("Assets/") || name.find('\\') != std::string_view::npos) return false;
  while (true) {
    const std::size_t slash = name.find('/');
    const std::string_view segment = name.substr(0, slash);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string_view::npos) return true;
    name.remove_prefix(slash + 1);
  }
}

// Named after its file without folders and extensions, as the packs name their assets.
void NameLocalAsset(engine::Asset& asset, std::string_view assetName) {
  // "Assets/ui/icons.atlas.json" becomes "icons": the cut is at the first dot, not the last. A dot
  // in first place is kept, so that the name does not become empty.
  std::string stem(assetName.substr(assetName.find_last_of('/') + 1));
  if (const std::size_t dot = stem.find('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
  asset.setName(std::move(stem));
}

}  // namespace

LocalAssetSource::LocalAssetSource(fs::path project)
    : project_(std::move(project)), client_(project_ / "client") {}

bool LocalAssetSource::ReadMap(std::string& error) {
  // The outcome is kept for the life of the object, failures included: the flag is set before the
  // attempt, so a bad map is not read again and an edited one is not noticed. A project without a
  // map is no error; map_ just stays empty and the caller falls back to plain file names.
  if (!mapRead_) {
    mapRead_ = true;
    const fs::path path = project_ / "packs.json";
    std::error_code ec;
    const fs::path tree = fs::canonical(project_, ec);
    if (fs::exists(path, ec)) {
      mapError_ = ec ? std::string() : ProjectFiles::Outside(path, tree);
      if (!mapError_.empty()) {
        error = mapError_;
        return false;
      }
      try {
        const std::vector<std::uint8_t> text = data::FileBytes::Read(path);
        map_ = PackMap::Parse(
            std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), mapError_);
      } catch (const std::exception& e) {
        mapError_ = e.what();
      }
      // Reached after both a parse failure and a read exception, so either reason gets the path in
      // front.
      if (!map_) mapError_ = path.string() + ": " + mapError_;
    }
  }
  error = mapError_;
  return mapError_.empty();
}

std::shared_ptr<engine::Asset> LocalAssetSource::Load(std::string_view packName,
                                                      std::string_view assetName,
                                                      engine::AssetType type,
                                                      const std::string& variant,
                                                      std::string& error) {
  std::shared_ptr<engine::Asset> asset = LoadObject(packName, assetName, variant, error);
  // Only Sprite changes the result; for other types the decoded asset is returned without
  // comparing its kind to the request.
  if (!asset || type != engine::AssetType::Sprite) return asset;
  auto texture = std::dynamic_pointer_cast<engine::TextureAsset>(asset);
  if (!texture) {
    error = "not an image";
    return nullptr;
  }
  auto sprite = std::make_shared<engine::SpriteAsset>(std::move(texture));
  // The local pointer was moved into the sprite, so the name has to be read back through it.
  sprite->setName(sprite->texture()->name());
  return sprite;
}

std::shared_ptr<engine::Asset> LocalAssetSource::LoadObject(std::string_view packName,
                                                            std::string_view assetName,
                                                            const std::string& variant,
                                                            std::string& error) {
  if (!IsLocalAssetName(assetName)) return nullptr;
  if (!ReadMap(error)) return nullptr;
  // The folders the build packs by convention.
  const std::pair<const std::string&, PackMap::Source> conventional[] = {
      {host::VelGlobal::m_dataAssetBundle, {"Assets/Data", "Assets/Data"}},
      {host::VelGlobal::m_gamecfgAssetBundle, {"../GameCfg", "Assets/GameCfg"}},
  };
  // Source folders are relative to the client folder, so "../GameCfg" is the GameCfg folder beside
  // it.
  std::vector<const PackMap::Pack*> packs;
  std::vector<PackMap::Source> sources;
  for (const auto& [name, source] : conventional) {
    if (packName == name) sources.push_back(source);
  }
  if (map_) {
    for (const PackMap::Pack& pack : map_->packs) {
      // With the variant "hd", a request for "ui" matches the variant pack "ui.hd". Asking for
      // "ui.hd" directly matches as well.
      if (pack.name == packName ||
          (pack.variant && pack.name == std::string(packName) + "." + variant))
        packs.push_back(&pack);
    }
    // Once a map exists, a pack it does not define has no assets unless it is one of the
    // conventional ones. Only without a map does an unknown pack fall through to the file of the
    // asset's name.
    if (packs.empty() && sources.empty()) return nullptr;
  } else if (sources.empty()) {
    return LoadFile(client_ / assetName, assetName, error);
  }
  for (const PackMap::Pack* pack : packs) {
    for (const PackMap::Atlas& atlas : pack->atlases) {
      // An atlas has no file under these names, so it must be matched before the folders are
      // searched. The suffixes are the ones the pack build gives to its two assets.
      if (assetName == atlas.asset + ".atlas.json") return LoadAtlas(atlas, true, error);
      if (assetName == atlas.asset + ".png") return LoadAtlas(atlas, false, error);
    }
    sources.insert(sources.end(), pack->sources.begin(), pack->sources.end());
  }
  for (const PackMap::Source& source : sources) {
    // The slash keeps the root "Assets/Data" from claiming "Assets/Database/x.txt". The first
    // source with a matching root decides; if its file is missing, later sources are not tried.
    const std::string prefix = source.assetRoot + "/";
    if (assetName.starts_with(prefix)) {
      return LoadFile(client_ / source.folder / assetName.substr(prefix.size()), assetName, error);
    }
  }
  return nullptr;
}

// Each call builds the whole atlas anew, whether the image or the document is wanted. The list of
// skipped files is needed for the call but not reported.
std::shared_ptr<engine::Asset> LocalAssetSource::LoadAtlas(const PackMap::Atlas& atlas, bool json,
                                                           std::string& error) const {
  std::error_code ec;
  const fs::path tree = fs::canonical(project_, ec);
  if (ec) {
    error = project_.string() + ": " + ec.message();
    return nullptr;
  }
  std::vector<std::string> skipped;
  std::optional<AtlasBuilder::Built> built =
      AtlasBuilder::FromFolder(client_ / atlas.folder, tree, atlas, skipped, error);
  if (!built) return nullptr;
  const std::string imageName = atlas.asset + ".png";
  auto image = std::dynamic_pointer_cast<engine::TextureAsset>(engine::AssetDecoder::Decode(
      imageName, std::move(built->png), host::VelGlobal::PackLimits(), error));
  if (!image) return nullptr;
  NameLocalAsset(*image, imageName);
  if (!json) return image;
  std::shared_ptr<engine::AtlasAsset> asset = engine::AtlasAsset::Parse(built->json, error);
  if (!asset || !asset->AttachTexture(*image, error)) return nullptr;
  NameLocalAsset(*asset, atlas.asset + ".atlas.json");
  return asset;
}

std::shared_ptr<engine::Asset> LocalAssetSource::LoadFile(const fs::path& file,
                                                          std::string_view assetName,
                                                          std::string& error) const {
  if (!engine::AssetDecoder::IsKnownKind(assetName)) return nullptr;
  std::error_code ec;
  const fs::path tree = fs::canonical(project_, ec);
  // A missing file makes canonical fail, which counts as "no such asset" and leaves the error
  // alone. Resolving both paths first means that links are followed before the containment check.
  const fs::path real = ec ? fs::path() : fs::canonical(file, ec);
  if (ec || !fs::is_regular_file(real, ec)) return nullptr;
  if (!ProjectFiles::IsInside(real, tree)) {
    error = file.lexically_normal().string() + " leads out of the project, to " + real.string();
    return nullptr;
  }
  std::shared_ptr<engine::Asset> asset;
  try {
    asset = engine::AssetDecoder::Decode(assetName, data::FileBytes::Read(real),
                                         host::VelGlobal::PackLimits(), error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!asset) return nullptr;
  // An atlas kept as a file comes with its image, the file of that name beside it.
  if (const auto atlas = std::dynamic_pointer_cast<engine::AtlasAsset>(asset)) {
    const std::string_view folder = assetName.substr(0, assetName.rfind('/') + 1);
    const std::string imageName = std::string(folder) + atlas->textureName();
    // The image is loaded by this same method, so the name taken from the document passes the same
    // kind, containment and size checks as a direct request.
    const auto image = std::dynamic_pointer_cast<engine::TextureAsset>(
        LoadFile(file.parent_path() / atlas->textureName(), imageName, error));
    if (!image) {
      // An empty error here means that the image was not found, hence the two endings of the
      // message.
      error = "its image " + imageName + (error.empty() ? " is missing" : ": " + error);
      return nullptr;
    }
    if (!atlas->AttachTexture(*image, error)) return nullptr;
  }
  NameLocalAsset(*asset, assetName);
  return asset;
}

}  // namespace resources
