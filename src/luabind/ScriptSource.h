#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace luabind {

// Where `require`, `loadfile` and `dofile` get script bytes from; supplied by the host (the
// development folder, or the script pack).
class ScriptSource {
 public:
  struct Script {
    std::string path;       // the file or asset looked for; reported when it is missing
    std::string chunkName;  // "@..." as shown in error messages and tracebacks
    std::optional<std::vector<std::uint8_t>> bytes;  // nothing when missing
  };

  virtual ~ScriptSource() = default;

  // `moduleName` is a module name with every "." already turned into "/".
  virtual Script Load(std::string_view moduleName) = 0;
};

}  // namespace luabind
