// Vector texts from stage data: any text reads without crashing, and every vector read writes
// back to a text that reads as the same vector to two decimals.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "script/ExpandUtils.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Close(float written, float read) {
  const double tolerance = 0.005 + std::fabs(static_cast<double>(written)) * 1e-6;
  return std::fabs(static_cast<double>(written) - read) <= tolerance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  script::ExpandUtils::ToVector3(text);
  const auto list = script::ExpandUtils::ToVector3List(text);
  if (!list) return 0;
  Check(!list->empty());
  for (const engine::Vector3& v : *list) {
    Check(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    const engine::Vector3 back = script::ExpandUtils::ToVector3(script::ExpandUtils::ToStringN2(v));
    Check(Close(v.x, back.x) && Close(v.y, back.y) && Close(v.z, back.z));
  }
  return 0;
}
