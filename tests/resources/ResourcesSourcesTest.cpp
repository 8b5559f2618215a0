#include <gtest/gtest.h>

#include <lua.hpp>

#include "PackFixture.h"
#include "data/DataConfig.h"
#include "luabind/LuaState.h"
#include "resources/ResourcesDataConfigSource.h"
#include "resources/ResourcesScriptSource.h"

namespace resourcestest {
namespace {

using host::ResourceMode;

class ResourcesSourcesTest : public PackFixture {
 protected:
  void SetUp() override {
    BuildPacks();
    Init(ResourceMode::Internet);
    for (const std::string& pack :
         {host::VelGlobal::m_luaAssetBundle, host::VelGlobal::m_dataAssetBundle}) {
      auto task = Manager().StartTask(Manager().AsyncLoadAssetBundle(pack, nullptr));
      FramesUntil([&] { return task.IsDone(); });
    }
  }
};

TEST_F(ResourcesSourcesTest, ScriptsComeFromTheScriptPack) {
  resources::ResourcesScriptSource source(engine());
  const auto script = source.Load("Types/Vector");
  EXPECT_EQ(script.path, "Assets/Lua/Types/Vector.txt");
  EXPECT_EQ(script.chunkName, "@Assets/Lua/Types/Vector.txt");
  ASSERT_TRUE(script.bytes);
  EXPECT_EQ(std::string(script.bytes->begin(), script.bytes->end()), "Vector = 'from pack'");
  const auto missing = source.Load("nope");
  EXPECT_EQ(missing.path, "Assets/Lua/nope.txt");
  EXPECT_FALSE(missing.bytes);
}

TEST_F(ResourcesSourcesTest, RequireRunsScriptsFromThePack) {
  testsupport::LogCapture log;
  luabind::LuaState state(std::make_unique<resources::ResourcesScriptSource>(engine()),
                          [] { return false; });
  lua_State* L = state.Raw();
  ASSERT_EQ(luaL_dostring(L, "return require('tools.strings').name"), 0) << lua_tostring(L, -1);
  EXPECT_STREQ(lua_tostring(L, -1), "strings");
  lua_settop(L, 0);
  EXPECT_NE(luaL_dostring(L, "require 'tools.missing'"), 0);
  EXPECT_TRUE(log.Contains("lua file not found = Assets/Lua/tools/missing.txt"));
  lua_settop(L, 0);
  // Outside the pack modes the development folder is read instead.
  resources::ResourcesManager::m_LoadResourcesMode = ResourceMode::Local;
  log.Clear();
  EXPECT_NE(luaL_dostring(L, "require 'tools.other'"), 0);
  EXPECT_TRUE(log.Contains("tools/other.lua"));
}

TEST_F(ResourcesSourcesTest, ConfigTablesComeFromTheDataPack) {
  resources::ResourcesDataConfigSource source(engine());
  testsupport::LogCapture log;
  const auto table = data::DataConfig::CreateDataConfig("1_items.CSV", source);
  EXPECT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.GetDataByID(2, "Name")[0], "shield");
  const auto missing = data::DataConfig::CreateDataConfig("none.CSV", source);
  EXPECT_EQ(missing.GetCount(), 0);
  EXPECT_TRUE(log.Contains("读取配置文件失败 = Assets/Data/none.CSV"));

  // Local mode, and realtime configuration in simulation, read the files instead.
  for (const auto& [mode, realtime] :
       {std::pair{ResourceMode::Local, false}, std::pair{ResourceMode::LocalSimulate, true}}) {
    resources::ResourcesManager::m_LoadResourcesMode = mode;
    resources::ResourcesManager::m_ReaktimeConfig = realtime;
    EXPECT_THROW(source.Load("1_items.CSV"), std::system_error);
  }
}

}  // namespace
}  // namespace resourcestest
