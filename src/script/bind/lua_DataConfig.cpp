#include <memory>
#include <string_view>

#include "data/DataConfig.h"
#include "luabind/Class.h"
#include "resources/ResourcesDataConfigSource.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using data::DataConfig;

// The source follows the resource mode at the time of the call: the data files or the data pack.
// A file that cannot be read fails the script's call.
std::shared_ptr<DataConfig> CreateDataConfig(ScriptContext& c, std::string_view fileName) {
  resources::ResourcesDataConfigSource source(c.engine());
  return std::make_shared<DataConfig>(DataConfig::CreateDataConfig(fileName, source));
}

}  // namespace

void BindDataConfig(lua_State* L, ScriptContext& context) {
  luabind::Class<DataConfig>(L, "DataConfig", {}, context.upvalue())
      .Static("CreateDataConfig", luabind::Fn<&CreateDataConfig>)
      .Method("GetCount", luabind::Fn<&DataConfig::GetCount>)
      .Method("GetFullDataByIndex", luabind::Fn<&DataConfig::GetFullDataByIndex>)
      .Method("GetFullDataByColumnName", luabind::Fn<&DataConfig::GetFullDataByColumnName>)
      .Method("GetDataByIndex", luabind::Fn<&DataConfig::GetDataByIndex>)
      .Method("GetDataByID", luabind::Fn<&DataConfig::GetDataByID>);
}

}  // namespace script
