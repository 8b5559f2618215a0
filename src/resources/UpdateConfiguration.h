#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace resources {

// The members of the content server's update configuration that the update phase obeys. Other
// members are left to scripts, which get the raw text.
class UpdateConfiguration {
 public:
  enum class Decision { Proceed, Maintenance, ForcedUpdate };

  // Nothing when `text` is not JSON. A document that is not an object, or a member of another
  // kind than expected, reads as missing.
  static std::optional<UpdateConfiguration> Parse(std::string_view text);

  // "true"/"false" in any letter case with white space around, and the JSON literals, give
  // their value; missing, null or "" gives false; any other value (0 included) gives true.
  static bool LenientBool(const nlohmann::json* value);

  // Maintenance wins over a forced update.
  Decision decision() const;

  bool maintenanceStatus = false;
  std::string maintenanceMessage;
  bool updateStatus = false;
  std::string updateMessage;
  std::string updateUrl;
};

}  // namespace resources
