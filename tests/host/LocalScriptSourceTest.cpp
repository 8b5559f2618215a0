/*
 * Checks how script modules are read from a development folder: the path and chunk name made from
 * the module name, the bytes exactly as they are on disk, and a result without bytes when there is
 * no file to read. The fixture builds a real folder tree and points the shared data path at it.
 * The last test runs a whole LuaState on such a source.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "host/LocalScriptSource.h"
#include "host/VelGlobal.h"
#include "luabind/LuaState.h"

namespace {

namespace fs = std::filesystem;
using host::LocalScriptSource;
using host::VelGlobal;

// A development tree in a temporary folder: <root>/project/Assets is the application data folder,
// so the scripts live in <root>/Lua.
class LocalScriptSourceTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    root_ = fs::temp_directory_path() / ("velhost-scripts-" + std::to_string(getpid()));
    fs::create_directories(root_ / "project" / "Assets");
    fs::create_directories(root_ / "Lua" / "Types");
    savedDataPath_ = VelGlobal::dataPath;
    VelGlobal::dataPath = (root_ / "project" / "Assets").string();
  }
  void TearDown() override {
    VelGlobal::dataPath = savedDataPath_;
    fs::remove_all(root_);
  }

  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / "Lua" / relative, std::ios::binary) << text;
  }
  std::string ScriptPath(const std::string& relative) const {
    // Joined as text because the source reports the path with its ../../ left in; a normalised
    // path would not match.
    return (root_ / "project" / "Assets").string() + "/../../Lua/" + relative;
  }

  fs::path root_;

 private:
  std::string savedDataPath_;
};

TEST_F(LocalScriptSourceTest, ReadsModuleFilesUnderTheScriptFolder) {
  // The length is passed because the text holds a zero byte: 8 characters, the zero and 0xff make
  // 10. Without it the string would end after 8.
  Write("Types/Vector.lua", std::string("return 1\0\xff", 10));
  Write("Empty.lua", "");
  LocalScriptSource source;

  const auto vector = source.Load("Types/Vector");
  EXPECT_EQ(vector.path, ScriptPath("Types/Vector.lua"));
  EXPECT_EQ(vector.chunkName, "@Types/Vector.lua");
  ASSERT_TRUE(vector.bytes);
  EXPECT_EQ(std::string(vector.bytes->begin(), vector.bytes->end()),
            std::string("return 1\0\xff", 10));

  const auto empty = source.Load("Empty");
  // An empty file counts as found: bytes is set but holds nothing, while for a missing file it is
  // not set.
  ASSERT_TRUE(empty.bytes);
  EXPECT_TRUE(empty.bytes->empty());
}

TEST_F(LocalScriptSourceTest, MissingOrUnreadableFilesAreNotFound) {
  // A folder named like a script, so its path exists but is no file to read.
  fs::create_directories(root_ / "Lua" / "Folder.lua");
  Write("Locked.lua", "return 1");
  fs::permissions(root_ / "Lua" / "Locked.lua", fs::perms::none);
  // Root can open the file whatever its permissions are, and then the check on it is left out.
  const bool rootCanReadAnyway = std::ifstream(root_ / "Lua" / "Locked.lua").good();
  LocalScriptSource source;
  for (const char* name : {"Nope", "Types/Nope", "Folder", "Types"}) {
    const auto script = source.Load(name);
    EXPECT_FALSE(script.bytes) << name;
    EXPECT_EQ(script.path, ScriptPath(std::string(name) + ".lua"));
  }
  if (!rootCanReadAnyway) {
    EXPECT_FALSE(source.Load("Locked").bytes);
  }
}

TEST_F(LocalScriptSourceTest, ScriptStateRunsThePreloadChunkFromTheFolder) {
  Write("Types/Vector.lua", "function _Vector2Ctor_(x, y) return {x = x, y = y} end");
  Write("Types/Rect.lua", "function _RectCtor_(x, y, w, h) return {x = x, y = y} end");
  testsupport::LogCapture capture;
  luabind::LuaState state(std::make_unique<LocalScriptSource>(), [] { return false; });
  EXPECT_TRUE(state.RunPreloadChunk());
  EXPECT_TRUE(capture.Errors().empty());

  // Leaves the compiled chunk on the Lua stack, where Call finds it.
  ASSERT_EQ(luaL_loadstring(state.Raw(), "require 'Game.Missing'"), 0);
  state.Call(0);
  const auto errors = capture.Errors();
  // One failed require gives two lines: the path that was tried, then the error of require itself.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "lua file not found = " + ScriptPath("Game/Missing.lua"));
  EXPECT_NE(errors[1].find("module 'Game.Missing' not found:"), std::string::npos);
}

}  // namespace
