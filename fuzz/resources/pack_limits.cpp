// Opening a whole pack under tight caps, as the pack manager does: the bytes as a pack file
// (decrypted under a fixed key) and as the archive itself. Whatever opens stays within the caps:
// the texts and decoded images loaded from it hold no more bytes than the pack may unpack to, and
// no image decodes past the image cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/PackCipher.h"
#include "engine/resources/SpriteAsset.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/TextureAsset.h"
#include "QuietLog.h"

namespace {

constexpr engine::PackLimits kLimits{.maxUncompressedBytes = 64 * 1024,
                                     .maxImageBytes = 16 * 1024};  // 64x64 RGBA

void Check(bool ok) {
  if (!ok) std::abort();
}

void Open(std::vector<std::uint8_t> bytes) {
  std::string error;
  auto bundle = engine::AssetBundle::LoadFromMemory(std::move(bytes), "fuzz", error, kLimits);
  if (!bundle) {
    Check(!error.empty());
    return;
  }
  std::uint64_t unpacked = 0;
  for (const std::string& name : bundle->GetAllAssetNames()) {
    const auto asset = bundle->LoadAsset(name, engine::AssetType::Object);
    if (auto text = std::dynamic_pointer_cast<engine::TextAsset>(asset)) {
      unpacked += text->bytes().size();
    } else if (auto texture = std::dynamic_pointer_cast<engine::TextureAsset>(asset)) {
      const std::uint64_t size = std::uint64_t(texture->width()) * texture->height() * 4;
      Check(size <= kLimits.maxImageBytes && texture->decodedBytes() == size);
      unpacked += size;
      Check(std::dynamic_pointer_cast<engine::SpriteAsset>(
                bundle->LoadAsset(name, engine::AssetType::Sprite)) != nullptr);
    }
  }
  Check(unpacked <= kLimits.maxUncompressedBytes);
  bundle->Unload(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLogOnce();
  std::vector<std::uint8_t> pack(data, data + size);
  std::string error;
  if (engine::PackCipher::Decrypt(pack, "0123456789abcdef", error)) Open(std::move(pack));
  Open(std::vector<std::uint8_t>(data, data + size));
  return 0;
}
