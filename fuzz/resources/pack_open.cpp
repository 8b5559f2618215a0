// Opening a pack from arbitrary bytes: first as decrypted bytes (the archive itself), then as a
// pack file under a fixed key. Every asset of an archive that opens is loaded in both types,
// then the pack is unloaded with its objects.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/PackCipher.h"
#include "QuietLog.h"

namespace {

void Open(std::vector<std::uint8_t> bytes) {
  std::string error;
  auto bundle = engine::AssetBundle::LoadFromMemory(std::move(bytes), "fuzz", error);
  if (!bundle) return;
  for (const std::string& name : bundle->GetAllAssetNames()) {
    bundle->Contains(name);
    bundle->LoadAsset(name, engine::AssetType::Object);
    bundle->LoadAsset(name, engine::AssetType::Sprite);
  }
  bundle->Unload(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLogOnce();
  Open(std::vector<std::uint8_t>(data, data + size));
  std::vector<std::uint8_t> pack(data, data + size);
  std::string error;
  if (engine::PackCipher::Decrypt(pack, "0123456789abcdef", error)) Open(std::move(pack));
  return 0;
}
