// Input scripts come from files given on the command line: any bytes must give events or an error.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::InputScriptResult result =
      engine::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (result.ok() == !result.error.empty()) std::abort();
  if (!result.ok() && !result.events.empty()) std::abort();
  return 0;
}
