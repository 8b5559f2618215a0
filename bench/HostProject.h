#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/VelGlobal.h"

namespace bench {

// The globals the host calls, each doing nothing.
constexpr const char* kEmptyGame =
    "function StartGame() end\nfunction TickGame(dt) end\n"
    "function LateTickGame(dt) end\nfunction OnEngineLog() end\n"
    "function ReleaseGame() end\n";

// A project in a temporary folder for a started script host: empty vector modules, the game
// module `Game` with `game` as its text, and a preload that requires it and then `modules`
// (a Lua list of names, as "'speed'"). Its scripts are read from its Lua/ folder.
struct HostProject {
  explicit HostProject(const std::string& game, const std::string& modules = "") {
    namespace fs = std::filesystem;
    root = fs::temp_directory_path() / ("velhost-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "client/Assets");
    fs::create_directories(root / "Lua/Types");
    std::ofstream(root / "Lua/Types/Vector.lua") << "";
    std::ofstream(root / "Lua/Types/Rect.lua") << "";
    std::ofstream(root / "Lua/Game.lua") << game;
    std::ofstream(root / "Lua/preload.lua")
        << "for _, m in ipairs({'Game', " << modules << "}) do require(m) end\n"
        << "return function() return true end";
    host::VelGlobal::dataPath = (root / "client/Assets").string();
  }
  ~HostProject() { std::filesystem::remove_all(root); }
  std::filesystem::path root;
};

}  // namespace bench
