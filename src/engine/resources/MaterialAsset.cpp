/*
 * Reads the shader name out of a material's JSON; a missing member or one that is not a string
 * gives "".
 */
#include "engine/resources/MaterialAsset.h"

namespace engine {

std::string MaterialAsset::shader() const {
  const auto it = document_.find("shader");
  return it != document_.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace engine
