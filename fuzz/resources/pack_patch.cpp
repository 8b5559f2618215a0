// A patch list and a patch from the content server: the bytes as the text of a patch list (what
// parses writes out and parses back the same), and as a patch frame applied to a fixed installed
// pack under a tight cap (encrypted first, so that they reach the decompressor). A patch gives
// a pack no larger than the cap, or nothing with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "QuietLog.h"
#include "engine/resources/PackCipher.h"
#include "resources/PackPatch.h"
#include "resources/PatchList.h"

namespace {

constexpr const char* kKey = "0123456789abcdef";
constexpr std::uint64_t kCap = 64 * 1024;

void Check(bool ok) {
  if (!ok) std::abort();
}

// The installed pack: the encrypted text "installed pack " repeated to 256 bytes.
const std::vector<std::uint8_t>& Base() {
  static const std::vector<std::uint8_t> base = [] {
    std::string text;
    while (text.size() < 256) text += "installed pack ";
    text.resize(256);
    std::string error;
    return engine::PackCipher::Encrypt(std::vector<std::uint8_t>(text.begin(), text.end()), kKey,
                                       error);
  }();
  return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLogOnce();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const resources::PatchList list(text);
  const resources::PatchList again(list.Format());
  Check(again.Format() == list.Format() && again.patches().size() == list.patches().size());

  std::string error;
  const std::vector<std::uint8_t> patch =
      engine::PackCipher::Encrypt(std::vector<std::uint8_t>(data, data + size), kKey, error);
  const auto pack = resources::PackPatch::Apply(Base(), patch, kKey, kCap, error);
  if (!pack) {
    Check(!error.empty());
    return 0;
  }
  std::vector<std::uint8_t> plain = *pack;
  Check(engine::PackCipher::Decrypt(plain, kKey, error) && plain.size() <= kCap);
  return 0;
}
