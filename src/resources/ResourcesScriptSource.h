#pragma once

#include "host/LocalScriptSource.h"
#include "luabind/ScriptSource.h"

namespace engine {
class Engine;
}

namespace resources {

// Scripts for `require` as the resource mode says: outside Local mode the text asset
// "Assets/Lua/<module>.txt" of the script pack (`VelGlobal::m_luaAssetBundle`), loaded
// synchronously through the loading facade and named "@<asset path>"; in Local mode the
// development folder.
class ResourcesScriptSource : public luabind::ScriptSource {
 public:
  explicit ResourcesScriptSource(engine::Engine& engine) : engine_(engine) {}

  Script Load(std::string_view moduleName) override;

 private:
  engine::Engine& engine_;
  host::LocalScriptSource local_;
};

}  // namespace resources
