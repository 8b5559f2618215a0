// Update configuration text from the content server: any input parses or is refused, and a
// parsed configuration makes exactly one decision consistent with its flags.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "resources/PackPath.h"
#include "resources/UpdateConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  using resources::UpdateConfiguration;
  if (const auto config = UpdateConfiguration::Parse(text)) {
    const auto decision = config->decision();
    if (config->maintenanceStatus && decision != UpdateConfiguration::Decision::Maintenance) {
      std::abort();
    }
    if (!config->maintenanceStatus && !config->updateStatus &&
        decision != UpdateConfiguration::Decision::Proceed) {
      std::abort();
    }
  }
  // The same bytes as a version-list key: an accepted key never climbs out of the folder.
  if (resources::PackPath::Refusal(text).empty() &&
      (text.find("..") != std::string_view::npos || text.front() == '/')) {
    std::abort();
  }
  return 0;
}
