/*
 * Opens a zip archive held in memory and turns its entries into cached assets. LoadFromMemory()
 * hands the bytes to libzip and has CheckSize() compare the claimed sizes with the limits before
 * the pack is given out. LoadAsset() then looks in the cache, unpacks the entry with ReadEntry(),
 * decodes it, and calls itself for the image behind a sprite or an atlas. What the entries leave
 * of the size cap is the budget passed to decoding. Unload() empties the cache and closes the
 * archive, after which nothing more can be loaded.
 */
#include "engine/resources/AssetBundle.h"

#include <zip.h>

#include "engine/log/Log.h"
#include "engine/resources/AssetBundleCreateRequest.h"
#include "engine/resources/AssetBundleRequest.h"
#include "engine/resources/AssetDecoder.h"
#include "engine/resources/AtlasAsset.h"
#include "engine/resources/SpriteAsset.h"
#include "engine/resources/TextureAsset.h"

namespace engine {
namespace {

// Deflate expands at most about 1032 to 1; anything claiming more is damaged.
constexpr std::uint64_t kMaxRatio = 1100;

// The message belongs to the error object, so it is copied before the object is released. The
// caller must not release the error again.
std::string ErrorText(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

// The leading letter lets one entry be cached twice, as the texture "Oa.png" and as the sprite
// "Sa.png".
std::string Key(std::string_view assetName, AssetType type) {
  std::string key(1, type == AssetType::Sprite ? 'S' : 'O');
  key += assetName;
  return key;
}

}  // namespace

void AssetBundle::ZipClose::operator()(zip* archive) const {
  // Closes the archive without writing anything back, and frees the source it owns.
  zip_discard(archive);
}

AssetBundle::AssetBundle(std::string name) {
  setName(std::move(name));
}
// Members go in reverse order of declaration, so archive_ closes while bytes_ still exists. Assets
// held elsewhere are not marked destroyed here, unlike with Unload(true).
AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes,
                                                         std::string name, std::string& error,
                                                         const PackLimits& limits) {
  // libzip takes no bytes for a new, empty archive.
  if (bytes.empty()) {
    error = "not a zip archive: no bytes";
    return nullptr;
  }
  auto bundle = std::make_shared<AssetBundle>(std::move(name));
  bundle->limits_ = limits;
  // The bytes must be in their final place before the source is created, because libzip keeps a
  // pointer to them. The 0 passed below leaves freeing them to the vector.
  bundle->bytes_ = std::move(bytes);
  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* source =
      zip_source_buffer_create(bundle->bytes_.data(), bundle->bytes_.size(), 0, &zerr);
  if (source == nullptr) {
    error = ErrorText(&zerr);
    return nullptr;
  }
  // ZIP_CHECKCONS asks for stricter consistency checks, so a damaged archive is more likely to
  // fail here than at a later read.
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
  if (archive == nullptr) {
    // The archive owns the source only once it has opened; after a failure it has to be freed
    // here.
    zip_source_free(source);
    error = "not a zip archive: " + ErrorText(&zerr);
    return nullptr;
  }
  zip_error_fini(&zerr);
  bundle->archive_.reset(archive);
  error = bundle->CheckSize();
  // Dropping the only reference to the bundle also closes the archive.
  if (!error.empty()) return nullptr;
  return bundle;
}

std::string AssetBundle::CheckSize() {
  // The sizes are the archive's claims; ReadEntry never unpacks more than an entry claims.
  std::uint64_t total = 0;
  const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE))
      continue;  // refused when it is read
    // Comparing with what is left, instead of adding first, cannot overflow, as `total` never
    // exceeds the cap. With a cap of 100 and 60 counted, an entry of 50 is refused because only 40
    // remain.
    if (st.size > limits_.maxUncompressedBytes - total) {
      return "its entries unpack to more than the " + std::to_string(limits_.maxUncompressedBytes) +
             " bytes a pack may hold";
    }
    total += st.size;
  }
  unpackBudget_ = limits_.maxUncompressedBytes - total;
  return {};
}

// The whole load runs inside this call; the request only carries the result, which is a null
// bundle after a failure.
std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(
    const Time& time, std::vector<std::uint8_t> bytes, std::string name,
    const PackLimits& limits) {
  std::string error;
  // `name` is moved into the load, so the log message needs its own copy.
  const std::string label = name;
  auto bundle = LoadFromMemory(std::move(bytes), std::move(name), error, limits);
  if (!bundle) Log::Error("pack " + label + " does not open: " + error);
  return std::make_shared<AssetBundleCreateRequest>(time, std::move(bundle));
}

// A name ending in a slash is a folder, not an asset. The string copy gives libzip the terminating
// zero a view may lack.
bool AssetBundle::Contains(std::string_view assetName) const {
  return archive_ && !assetName.empty() && !assetName.ends_with('/') &&
         zip_name_locate(archive_.get(), std::string(assetName).c_str(), 0) >= 0;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  if (!archive_) return names;
  const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive_.get(), static_cast<zip_uint64_t>(i), 0);
    if (name == nullptr) continue;
    std::string_view view(name);
    if (!view.empty() && !view.ends_with('/')) names.emplace_back(view);
  }
  return names;
}

bool AssetBundle::ReadEntry(std::uint64_t index, std::vector<std::uint8_t>& out,
                            std::string& error) const {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive_.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    error = zip_strerror(archive_.get());
    return false;
  }
  // Checked before the buffer is sized, so an absurd claim allocates nothing. Ten compressed bytes
  // may claim up to 10 * 1100 + 1024 = 12024 bytes; the constant part leaves room for very small
  // entries.
  if (st.size > kMaxEntrySize ||
      ((st.valid & ZIP_STAT_COMP_SIZE) && st.size > st.comp_size * kMaxRatio + 1024)) {
    error = "the entry claims an impossible size of " + std::to_string(st.size) + " bytes";
    return false;
  }
  // Closes the entry on every return path.
  struct FileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
  };
  std::unique_ptr<zip_file_t, FileClose> file(zip_fopen_index(archive_.get(), index, 0));
  if (!file) {
    error = zip_strerror(archive_.get());
    return false;
  }
  out.resize(static_cast<std::size_t>(st.size));
  std::uint64_t got = 0;
  // One read may deliver less than asked for, so this goes on until the claimed size is reached. A
  // read of 0 before that means the data ended early.
  while (got < st.size) {
    const zip_int64_t n = zip_fread(file.get(), out.data() + got, st.size - got);
    if (n <= 0) {
      error = n < 0 ? zip_file_strerror(file.get()) : "the entry is shorter than it claims";
      return false;
    }
    got += static_cast<std::uint64_t>(n);
  }
  // Reading on to the end lets libzip check the entry's checksum.
  std::uint8_t extra;
  const zip_int64_t tail = zip_fread(file.get(), &extra, 1);
  // Only 0 is a proper end: a byte read means the entry is longer than claimed, and a negative
  // result is an error such as a checksum mismatch.
  if (tail != 0) {
    error = tail < 0 ? zip_file_strerror(file.get()) : "the entry is longer than it claims";
    return false;
  }
  return true;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view assetName, AssetType type) {
  if (!archive_) {
    Log::Error("pack " + name() + " is unloaded; " + std::string(assetName) + " is not loaded");
    return nullptr;
  }
  const std::string key = Key(assetName, type);
  if (const auto it = loaded_.find(key); it != loaded_.end()) return it->second;
  // A sprite wraps the texture of the same name, which is loaded and cached as an asset of its
  // own. Both then share that texture, and asking for the sprite again gives the same object.
  if (type == AssetType::Sprite) {
    auto texture = std::dynamic_pointer_cast<TextureAsset>(LoadAsset(assetName));
    if (!texture) return nullptr;
    auto sprite = std::make_shared<SpriteAsset>(std::move(texture));
    sprite->setName(sprite->texture()->name());
    loaded_.emplace(key, sprite);
    return sprite;
  }
  const zip_int64_t index = zip_name_locate(archive_.get(), std::string(assetName).c_str(), 0);
  if (index < 0) return nullptr;
  std::vector<std::uint8_t> bytes;
  std::string error;
  // Stays null when reading or decoding fails; the check further down then logs `error`.
  std::shared_ptr<Asset> asset;
  // Many assets each within their own caps could still hold far more than the pack's size.
  if (ReadEntry(static_cast<std::uint64_t>(index), bytes, error))
    asset = AssetDecoder::Decode(assetName, std::move(bytes), limits_, unpackBudget_, error);
  // An atlas comes with its image, the entry of that name in the atlas's folder.
  if (const auto atlas = std::dynamic_pointer_cast<AtlasAsset>(asset)) {
    // A name without a slash gives an empty folder, since npos + 1 wraps to 0.
    // "Assets/ui/main.atlas" gives "Assets/ui/".
    const std::string_view folder = assetName.substr(0, assetName.rfind('/') + 1);
    const std::string imageName = std::string(folder) + atlas->textureName();
    // The image goes through the normal load, so it is cached under its own name and stays there
    // even if the atlas is then refused.
    const auto image = std::dynamic_pointer_cast<TextureAsset>(LoadAsset(imageName));
    if (!image) {
      error = "its image " + imageName + " is not in the pack";
      asset.reset();
    } else if (!atlas->AttachTexture(*image, error)) {
      asset.reset();
    }
  }
  if (!asset) {
    Log::Error("pack " + name() + ": " + std::string(assetName) + " does not load: " + error);
    return nullptr;
  }
  // Assets are named after their file, without folders and extensions ("jump" for
  // "Assets/Arts/sfx/jump.wav", "Button" for "Button.prefab.json").
  std::string stem(assetName.substr(assetName.find_last_of('/') + 1));
  // A dot in first place is kept, or a name like ".config" would become empty.
  if (const std::size_t dot = stem.find('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
  asset->setName(std::move(stem));
  // Only successes are cached, so a failed asset is read again on the next request.
  loaded_.emplace(key, asset);
  return asset;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(const Time& time,
                                                                std::string_view assetName,
                                                                AssetType type) {
  // The asset is loaded here and now; the request just hands it over.
  return std::make_shared<AssetBundleRequest>(time, LoadAsset(assetName, type));
}

// With false the pack forgets its assets, so a later call with true can no longer destroy them.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (unloadAllLoadedObjects) {
    for (auto& [key, asset] : loaded_) asset->Destroy();
  }
  loaded_.clear();
  // The archive reads bytes_ in place, so it has to close before they are freed. A null archive_
  // is also what marks the pack as unloaded.
  archive_.reset();
  // Swapping with an empty vector gives the memory back, while clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(bytes_);
}

}  // namespace engine
