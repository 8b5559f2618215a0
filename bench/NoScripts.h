#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "luabind/ScriptSource.h"

namespace bench {

// A script source with no modules: benchmarks load their scripts as strings.
class NoScripts : public luabind::ScriptSource {
 public:
  Script Load(std::string_view moduleName) override {
    return {std::string(moduleName), {}, std::nullopt};
  }
};

}  // namespace bench
