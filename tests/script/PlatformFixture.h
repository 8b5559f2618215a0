/*
 * Builds a complete script host for a test: an engine, the Lua state in wLua::L with the script
 * surface, and a simulated phone that the platform services talk to. Script calls pass through the
 * services to the phone, which writes them to a journal file, and answers come back to Lua
 * callbacks, which call record(). A test can look at both ends, through Recorded() and
 * JournalCalls(). The services keep static state, so it is cleared whenever the phone changes and
 * when the fixture ends.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "ScriptFixture.h"
#include "TempDir.h"
#include "host/HostComponents.h"
#include "host/LocalScriptSource.h"
#include "host/VelGlobal.h"
#include "luabind/LuaState.h"
#include "luabind/wLua.h"
#include "platform/BuglyInterface.h"
#include "platform/FBManager.h"
#include "platform/IAPSystem.h"
#include "platform/PlatformServices.h"
#include "platform/TalkingDataInterface.h"
#include "script/ScriptContext.h"
#include "script/ScriptSurface.h"
#include "sdk/PhoneSimulator.h"

namespace scripttest {

// The host's script state (wLua::L) with the whole script surface, on a simulated phone set by
// a simulator file, its journal in a temporary folder. Scripts record what they hear with
// `record(...)`; Recorded() gives those lines.
class PlatformFixture : public testsupport::EngineFixture {
 protected:
  // The order matters: the data path and the phone are set before the services are installed, and
  // the Lua state exists before the surface is registered in it and record() is defined.
  explicit PlatformFixture(const std::string& simulator = "{}") : context_(engine()) {
    host::RegisterHostComponents(engine().registry());
    engine().application().SetPersistentDataPath((temp / ""));
    UsePhone(simulator);
    platform::InstallPlatformServices(engine());
    UseFixtureScripts();
    luabind::wLua::L = std::make_unique<luabind::LuaState>(
        std::make_unique<host::LocalScriptSource>(), [] { return false; });
    EXPECT_TRUE(luabind::wLua::L->RunPreloadChunk());
    script::RegisterScriptSurface(L(), context_);
    Run(R"(
      recorded = {}
      function record(...)
        local parts = {}
        for i = 1, select('#', ...) do parts[i] = tostring(select(i, ...)) end
        recorded[#recorded + 1] = table.concat(parts, '|')
      end)");
  }
  // The Lua state closes first, while the engine, services and phone it may refer to still exist.
  // The static flags are put back so that the next test does not inherit them.
  ~PlatformFixture() override {
    luabind::wLua::L.reset();
    engine_->Shutdown();
    ForgetServices();
    sdk::Phone::Use(nullptr);
    host::VelGlobal::IsForUWA = false;
    host::VelGlobal::IsEnabledTalkingdata = false;
  }

  // A fresh phone from `simulator` (JSON), journaling to journal.jsonl.
  void UsePhone(const std::string& simulator) {
    // May be called again in mid-test: the Lua state and its recorded lines stay, while the
    // journal begins anew. phone_ is taken before the move and does not own the phone, so it is
    // valid just until the next Phone::Use.
    std::string error;
    const nlohmann::json config = nlohmann::json::parse(simulator);
    auto phone = sdk::PhoneSimulator::Create(&config, error);
    ASSERT_TRUE(phone) << error;
    ASSERT_EQ(phone->journal().Open(JournalPath()), "");
    phone_ = phone.get();
    ForgetServices();
    sdk::Phone::Use(std::move(phone));
  }
  static void ForgetServices() {
    platform::IAPSystem::Release();
    platform::FBManager::Release();
    platform::TalkingDataInterface::Initialized = false;
    platform::BuglyInterface::IsInitialized = false;
  }

  lua_State* L() const { return luabind::wLua::L->Raw(); }

  // Load and run errors become test failures here, so callers can ignore the result. The message
  // is popped to keep the stack balanced.
  bool Run(const std::string& code) {
    if (luaL_loadbuffer(L(), code.data(), code.size(), "=test") != 0) {
      ADD_FAILURE() << lua_tostring(L(), -1);
      lua_pop(L(), 1);
      return false;
    }
    if (luabind::wLua::L->PCall(0, 0)) return true;
    ADD_FAILURE() << lua_tostring(L(), -1);
    lua_pop(L(), 1);
    return false;
  }

  // What the scripts recorded so far, one entry per record() call.
  std::vector<std::string> Recorded() {
    // Does not clear the list, so later checks see the earlier lines again.
    std::vector<std::string> out;
    lua_getglobal(L(), "recorded");
    const int n = static_cast<int>(lua_objlen(L(), -1));
    for (int i = 1; i <= n; ++i) {
      lua_rawgeti(L(), -1, i);
      out.emplace_back(lua_tostring(L(), -1));
      lua_pop(L(), 1);
    }
    lua_pop(L(), 1);
    return out;
  }

  std::string JournalPath() const { return (temp.path() / "journal.jsonl").string(); }
  // The journal so far as "sdk.call" entries, in order.
  std::vector<std::string> JournalCalls() {
    std::vector<std::string> calls;
    std::ifstream in(JournalPath());
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json entry = nlohmann::json::parse(line);
      calls.push_back(entry["sdk"].get<std::string>() + "." + entry["call"].get<std::string>());
    }
    return calls;
  }
  // The raw text, for searching all fields at once.
  std::string JournalText() {
    std::ifstream in(JournalPath());
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  TempDir temp;
  testsupport::LogCapture capture;
  script::ScriptContext context_;
  sdk::PhoneSimulator* phone_ = nullptr;
};

}  // namespace scripttest
