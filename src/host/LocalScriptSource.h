#pragma once

#include "luabind/ScriptSource.h"

namespace host {

// Scripts of the development tree: "<module>.lua" under `VelGlobal::LuaPath`, named
// "@<module>.lua" in messages. A missing or unreadable file is reported by its full path.
class LocalScriptSource : public luabind::ScriptSource {
 public:
  Script Load(std::string_view moduleName) override;
};

}  // namespace host
