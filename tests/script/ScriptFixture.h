#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "engine/render/RenderComponents.h"
#include "host/HostComponents.h"
#include "host/LocalScriptSource.h"
#include "host/VelGlobal.h"
#include "luabind/LuaState.h"
#include "script/ScriptContext.h"
#include "script/ScriptSurface.h"
#include "services/ServiceComponents.h"

namespace scripttest {

using testsupport::TempDir;

// The scripts of tests/script/data/Lua, read the way the host reads its development folder
// ("<data folder>/../../Lua/"): the data folder is taken two levels below that folder.
inline void UseFixtureScripts() {
  host::VelGlobal::dataPath = VELHOST_TEST_DATA_DIR "/Lua/Types";
}

// An engine on a manual clock and a script state with the whole script surface registered,
// its vectors from the fixture scripts, preferences in a temporary folder, the log captured.
class ScriptFixture : public testsupport::EngineFixture {
 protected:
  ScriptFixture() : context_(engine()) {
    host::RegisterHostComponents(engine().registry());
    engine::RegisterRenderComponents(engine().registry());
    services::RegisterServiceComponents(engine().registry());
    engine().application().SetPersistentDataPath((temp / ""));
    UseFixtureScripts();
    state = std::make_unique<luabind::LuaState>(std::make_unique<host::LocalScriptSource>(),
                                                [] { return false; });
    EXPECT_TRUE(state->RunPreloadChunk());
    script::RegisterScriptSurface(L(), context_);
  }
  ~ScriptFixture() override {
    state.reset();
    engine_->Shutdown();
  }

  lua_State* L() const { return state->Raw(); }

  // Runs `code` as a chunk through the protected call; false (and the error logged) on failure.
  bool Run(const std::string& code) {
    if (luaL_loadbuffer(L(), code.data(), code.size(), "=test") != 0) {
      ADD_FAILURE() << lua_tostring(L(), -1);
      lua_pop(L(), 1);
      return false;
    }
    if (state->PCall(0, 0)) return true;
    lua_pop(L(), 1);
    return false;
  }

  // The values `expression` gives, each through tostring, joined by "|"; the first line of the
  // error (prefixed "error: ") when it fails. "<statements> return <expression>" runs the
  // statements first.
  std::string Eval(const std::string& expression) {
    std::string statements;
    std::string values = expression;
    if (const std::size_t at = expression.rfind("return"); at != std::string::npos) {
      statements = expression.substr(0, at);
      values = expression.substr(at + 6);
    }
    const std::string code = statements +
                             "\nlocal function pack(...) return {n = select('#', ...), ...} end\n"
                             "local r = pack(" +
                             values +
                             ")\n"
                             "local parts = {} for i = 1, r.n do parts[i] = tostring(r[i]) end\n"
                             "Result = table.concat(parts, '|')";
    return Evaluate(code);
  }

  // Runs `code`, which sets the global Result; the first line of its error when it fails.
  std::string Evaluate(const std::string& code) {
    const std::string wrapped = "local ok, e = pcall(function()\n" + code +
                                "\nend) if not ok then Result = 'error: ' .. "
                                "tostring(e):match('^[^\\n]*') end";
    if (!Run(wrapped)) return "<run failed>";
    lua_getglobal(L(), "Result");
    const char* text = lua_tostring(L(), -1);
    std::string value = text ? text : "<nil>";
    lua_pop(L(), 1);
    lua_pushnil(L());
    lua_setglobal(L(), "Result");
    return value;
  }

  TempDir temp;
  testsupport::LogCapture capture;
  script::ScriptContext context_;
  std::unique_ptr<luabind::LuaState> state;
};

}  // namespace scripttest
