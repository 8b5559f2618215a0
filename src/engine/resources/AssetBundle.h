#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/resources/Asset.h"
#include "engine/resources/AssetType.h"
#include "engine/resources/PackLimits.h"

struct zip;

namespace engine {

class AssetBundleCreateRequest;
class AssetBundleRequest;
class Time;

// A resource pack: a zip archive held in memory whose entries are assets named by their project
// paths ("Assets/Lua/main.txt"). An asset loaded twice is the same object; the pack keeps what
// it loaded until it is unloaded. Main thread only.
class AssetBundle : public Object {
 public:
  // Entries larger than this are refused (a damaged or hostile archive may claim any size).
  static constexpr std::uint64_t kMaxEntrySize = std::uint64_t{1} << 30;

  explicit AssetBundle(std::string name);
  ~AssetBundle() override;

  // Opens the archive in `bytes`, which the pack keeps and reads in place. Null, with the reason
  // in `error`, when the bytes are not a readable zip archive or its entries unpack to more than
  // `limits` allow. Assets are refused when they are loaded if an image decodes past the image
  // cap or if, with the entries and what the assets loaded before hold, they would take more
  // than the pack's cap (JSON documents are refused before they are parsed).
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> bytes,
                                                     std::string name, std::string& error,
                                                     const PackLimits& limits = {});
  // The same, reported done in a later frame. A failure is logged with its reason.
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(
      const Time& time, std::vector<std::uint8_t> bytes, std::string name,
      const PackLimits& limits = {});

  bool Contains(std::string_view assetName) const;
  // Entry names in archive order, folders left out.
  std::vector<std::string> GetAllAssetNames() const;

  // The asset, or null: missing from the pack (not logged), of another type than asked (a sprite
  // is given for textures only), bytes that do not decode (logged), or the pack unloaded.
  std::shared_ptr<Asset> LoadAsset(std::string_view assetName, AssetType type = AssetType::Object);
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(const Time& time, std::string_view assetName,
                                                     AssetType type = AssetType::Object);

  // Closes the pack and frees its bytes. With `unloadAllLoadedObjects` every asset loaded from
  // it is destroyed; otherwise they stay usable by whoever holds them.
  void Unload(bool unloadAllLoadedObjects);
  bool unloaded() const { return archive_ == nullptr; }

 private:
  struct ZipClose {
    void operator()(zip* archive) const;
  };

  // Reads entry `index` whole; false with `error` set when it can't.
  bool ReadEntry(std::uint64_t index, std::vector<std::uint8_t>& out, std::string& error) const;

  // Why the entries' uncompressed sizes add up to more than the limits allow, or empty; on
  // success `unpackBudget_` is what remains of the cap.
  std::string CheckSize();

  PackLimits limits_;
  // What decoded assets may still take: the cap less the entries' sizes and what the assets
  // loaded hold (pixels, samples, parsed documents).
  std::uint64_t unpackBudget_ = 0;
  std::vector<std::uint8_t> bytes_;  // the archive, read in place by libzip
  std::unique_ptr<zip, ZipClose> archive_;
  // Keyed by the type's letter and the asset name.
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> loaded_;
};

}  // namespace engine
