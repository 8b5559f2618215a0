#pragma once

#include <gtest/gtest.h>

#include <lua.hpp>
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "luabind/LuaState.h"
#include "luabind/wLua.h"
#include "script/gameutil/GameLuaInterface.h"
#include "script/ScriptContext.h"
#include "script/VelTimerManager.h"

namespace scripttest {

class NoScripts : public luabind::ScriptSource {
 public:
  Script Load(std::string_view moduleName) override {
    return {std::string(moduleName), "@" + std::string(moduleName), std::nullopt};
  }
};

// An engine on a manual clock and the script state in `wLua::L`, with `GameUtil` as the host
// registers it.
class TimerFixture : public testsupport::EngineFixture {
 protected:
  TimerFixture() { Restart(); }
  ~TimerFixture() override {
    luabind::wLua::L.reset();
    engine_.reset();
  }

  // A new engine and a new state, as at the start of a run.
  void Restart() {
    luabind::wLua::L.reset();
    engine_.reset();
    auto clock = std::make_unique<engine::ManualClock>();
    clock_ = clock.get();
    auto input = std::make_unique<engine::HeadlessInput>();
    input_ = input.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock), std::move(input));
    script::VelTimerManager::ResetIdsForTesting();
    OpenState();
  }

  // Opens a new state in `wLua::L` (closing the previous one) with a fresh `GameUtil`.
  void OpenState() {
    luabind::wLua::L.reset();
    luabind::wLua::L =
        std::make_unique<luabind::LuaState>(std::make_unique<NoScripts>(), [] { return false; });
    context_ = std::make_unique<script::ScriptContext>(engine());
    script::GameLuaInterface::Register(L(), *context_);
  }

  lua_State* L() const { return luabind::wLua::L->Raw(); }

  // Runs `code` through the protected call; false (and the error logged) on failure.
  bool Run(const std::string& code) {
    if (luaL_loadbuffer(L(), code.data(), code.size(), "=test") != 0) {
      ADD_FAILURE() << lua_tostring(L(), -1);
      lua_pop(L(), 1);
      return false;
    }
    if (luabind::wLua::L->PCall(0, 0)) return true;
    lua_pop(L(), 1);
    return false;
  }

  // The value of `expression` after tostring.
  std::string Eval(const std::string& expression) {
    const std::string code = "return tostring(" + expression + ")";
    EXPECT_EQ(luaL_loadbuffer(L(), code.data(), code.size(), "=eval"), 0);
    if (!luabind::wLua::L->PCall(0, 1)) {
      ADD_FAILURE() << lua_tostring(L(), -1);
      lua_pop(L(), 1);
      return "<error>";
    }
    std::string value = lua_tostring(L(), -1);
    lua_pop(L(), 1);
    return value;
  }

  // One frame at real time `seconds`.
  void FrameAt(double seconds) {
    clock().Set(seconds);
    engine().Step();
  }

  std::unique_ptr<script::ScriptContext> context_;
  testsupport::LogCapture capture;
};

}  // namespace scripttest
