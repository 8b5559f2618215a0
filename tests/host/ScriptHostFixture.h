#pragma once

#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "host/EntryPoint.h"
#include "host/HostComponents.h"
#include "host/VelGlobal.h"
#include "luabind/wLua.h"

namespace testsupport {

// The real script host on a temporary project whose scripts each test writes. Scripts record
// what the host calls with `record(...)` into the global list `calls`.
class ScriptHostFixture : public EngineFixture {
 protected:
  ScriptHostFixture() {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() /
            ("velhost-host-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
    fs::create_directories(root_ / "client/Assets");
    fs::create_directories(root_ / "Lua/Types");
    host::VelGlobal::dataPath = (root_ / "client/Assets").string();
    host::RegisterHostComponents(engine().registry());
    Script("Types/Vector", R"(
      _Vector2Ctor_ = function(x, y) return {x = x, y = y} end
      _Vector3Ctor_ = function(x, y, z) return {x = x, y = y, z = z} end
      _Vector4Ctor_ = function(x, y, z, w) return {x = x, y = y, z = z, w = w} end)");
    Script("Types/Rect", "_RectCtor_ = function(x, y, w, h) return {x = x, y = y, width = w, height = h} end");
    Script("Recorder", R"(
      calls = {}
      function record(...)
        local parts = {}
        for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end
        calls[#calls + 1] = table.concat(parts, " ")
      end)");
  }
  ~ScriptHostFixture() override {
    engine().Shutdown();
    luabind::wLua::L.reset();  // closed while the engine is still there
    std::filesystem::remove_all(root_);
  }

  void Script(const std::string& module, const std::string& text) {
    std::ofstream(root_ / "Lua" / (module + ".lua")) << text;
  }
  // A preload module that requires `Recorder` and `Game` and is ready on its `readyAt`th poll.
  void Preload(int readyAt) {
    Script("preload", "require 'Recorder'\nrequire 'Game'\nlocal n = 0\nreturn function() n = n + 1 "
                      "record('preload', n) return n >= " + std::to_string(readyAt) + " end");
  }
  void Boot() { ASSERT_TRUE(engine().scenes().LoadSceneNow("MainGame")); }
  // Frames until the host is running (at most `limit`).
  void BootAndRun(int limit = 10) {
    Boot();
    for (int i = 0; i < limit && !Host().inited(); ++i) Frame();
    ASSERT_TRUE(Host().inited());
    TakeCalls();
  }
  host::EntryPoint& Host() { return host::EntryPoint::Instance(engine()); }

  // The calls recorded since the last take.
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> out;
    if (!luabind::wLua::L) return out;
    lua_State* L = luabind::wLua::L->Raw();
    lua_getfield(L, LUA_GLOBALSINDEX, "calls");
    if (lua_istable(L, -1)) {
      const int n = static_cast<int>(lua_objlen(L, -1));
      for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, -1, i);
        out.emplace_back(lua_tostring(L, -1));
        lua_pop(L, 1);
      }
    }
    lua_pop(L, 1);
    lua_newtable(L);
    lua_setfield(L, LUA_GLOBALSINDEX, "calls");
    return out;
  }

  std::filesystem::path root_;
  static inline int counter_ = 0;
};

}  // namespace testsupport
