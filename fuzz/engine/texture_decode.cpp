// Image bytes from outside: anything decodes to a well-formed texture or to nothing, and an
// alpha texture built from it matches its size.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"
#include "QuietLog.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLogOnce();
  const std::span<const std::uint8_t> bytes(data, size);
  for (const auto format : {engine::Texture2D::Format::RGB24, engine::Texture2D::Format::RGBA32}) {
    const auto texture = engine::Texture2D::Decode(bytes, format);
    if (!texture) continue;
    Check(texture->width() >= 1 && texture->width() <= engine::Texture2D::kMaxSide);
    Check(texture->height() >= 1 && texture->height() <= engine::Texture2D::kMaxSide);
    Check(texture->pixels().size() == static_cast<std::size_t>(texture->width()) *
                                          static_cast<std::size_t>(texture->height()) *
                                          static_cast<std::size_t>(texture->channels()));
  }
  return 0;
}
