#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "luabind/LuaState.h"

namespace luabindtest {

// Scripts held in memory by converted module name; records every name it is asked for.
class MapSource : public luabind::ScriptSource {
 public:
  explicit MapSource(std::map<std::string, std::string> scripts) : scripts_(std::move(scripts)) {}

  Script Load(std::string_view moduleName) override {
    asked.emplace_back(moduleName);
    const std::string name(moduleName);
    Script script{"scripts/" + name + ".lua", "@" + name + ".lua", std::nullopt};
    if (const auto it = scripts_.find(name); it != scripts_.end()) {
      script.bytes.emplace(it->second.begin(), it->second.end());
    }
    return script;
  }

  std::vector<std::string> asked;

 private:
  std::map<std::string, std::string> scripts_;
};

// A fresh state per test over in-memory scripts, with the log captured and the debug flag off.
class LuaFixture : public testing::Test {
 protected:
  void SetUp() override { Open({}); }

  void Open(std::map<std::string, std::string> scripts) {
    state.reset();
    auto owned = std::make_unique<MapSource>(std::move(scripts));
    source = owned.get();
    state = std::make_unique<luabind::LuaState>(std::move(owned), [this] { return debug; });
  }

  lua_State* L() const { return state->Raw(); }

  // Runs `code` as a chunk through the protected call; the stack is left as it was.
  bool Run(const std::string& code) {
    EXPECT_EQ(luaL_loadbuffer(L(), code.data(), code.size(), "=test"), 0) << lua_tostring(L(), -1);
    if (state->PCall(0, 0)) return true;
    lua_pop(L(), 1);
    return false;
  }

  // The value of a global after tostring, or "<none>" for nil.
  std::string Global(const char* name) {
    lua_getglobal(L(), name);
    const char* text = lua_isnil(L(), -1) ? "<none>" : lua_tostring(L(), -1);
    std::string value = text ? text : "<not a string>";
    lua_pop(L(), 1);
    return value;
  }

  testsupport::LogCapture capture;
  bool debug = false;
  MapSource* source = nullptr;  // owned by the state
  std::unique_ptr<luabind::LuaState> state;
};

}  // namespace luabindtest
