/*
 * Checks how require, loadfile and dofile reach scripts through the host's source. The fixture
 * opens a state over a few named script texts; the source records the names it is asked for, and
 * the capture holds the logged errors. Tests run Lua code that leaves its outcome in the global
 * Result, then compare that value, the names asked for and the log.
 */
#include "LuaFixture.h"
#include "luabind/ScriptLoader.h"

namespace {

class ScriptLoader : public luabindtest::LuaFixture {
 protected:
  void SetUp() override {
    Open({
        {"Util", "Loads = (Loads or 0) + 1 return {name = 'util'}"},
        {"Game/Board", "return {name = 'board', args = select('#', ...)}"},
        {"Multi", "return 1, 2, 3"},
        {"Broken", "return +"},
        {"Raises", "\nerror('raised here')"},
        {"Shadow", "return 'from source'"},
    });
  }

  // Runs `code`, which must succeed and set the global Result.
  std::string Result(const std::string& code) {
    // EXPECT rather than ASSERT, because ASSERT cannot return from a function with a result.
    EXPECT_TRUE(Run(code)) << code << "\n" << (capture.Errors().empty() ? "" : capture.Errors()[0]);
    return Global("Result");
  }
};

TEST_F(ScriptLoader, RequireAsksTheSourceFirstWithSlashedNames) {
  EXPECT_EQ(Result("Result = require('Game.Board').name"), "board");
  // The second require is served from package.loaded: Loads stays 1, and the source is asked for
  // Util once.
  EXPECT_EQ(Result("Result = require('Util').name .. require('Util').name .. Loads"), "utilutil1");
  EXPECT_EQ(source->asked, (std::vector<std::string>{"Game/Board", "Util"}));
  // Ahead of the preload and Lua-file searchers (the C-library ones are removed).
  EXPECT_EQ(Result("Result = #package.loaders"), "3");
  EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(ScriptLoader, SourceComesAheadOfThePreloadTable) {
  EXPECT_EQ(Result("package.preload.Shadow = function() return 'from preload' end\n"
                   "Result = require('Shadow')"),
            "from source");
}

TEST_F(ScriptLoader, MissingModuleIsLoggedAndTheOtherLoadersRun) {
  EXPECT_EQ(Result("package.preload['Extra.Mod'] = function() return 'preloaded' end\n"
                   "Result = require('Extra.Mod')"),
            "preloaded");
  // The miss is logged even though the preload table then supplies the module.
  EXPECT_EQ(capture.Errors(),
            std::vector<std::string>{"lua file not found = scripts/Extra/Mod.lua"});

  capture.Clear();
  EXPECT_FALSE(Run("require('No.Such')"));
  const auto errors = capture.Errors();
  // One entry is the loader's own miss, the other the error require raises after every searcher
  // has failed, which gathers their messages.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "lua file not found = scripts/No/Such.lua");
  EXPECT_NE(errors[1].find("module 'No.Such' not found:\n\tno file 'scripts/No/Such.lua'"),
            std::string::npos)
      << errors[1];
  EXPECT_NE(errors[1].find("no field package.preload['No.Such']"), std::string::npos);
}

// A module that is there but does not compile is no missing module: the error is headed by the
// compiler's file and line, with no search of other folders after it.
TEST_F(ScriptLoader, BrokenModuleReportsTheCompilerMessage) {
  EXPECT_FALSE(Run("require('Broken')"));
  ASSERT_EQ(capture.Errors().size(), 1u);
  const std::string error = capture.Errors()[0];
  // rfind with position 0 matches only at the start, so nothing may stand before the file and
  // line.
  EXPECT_EQ(error.rfind("Broken.lua:1: unexpected symbol near '+'", 0), 0u) << error;
  EXPECT_EQ(error.find("not found"), std::string::npos) << error;
  EXPECT_EQ(error.find("no file"), std::string::npos) << error;
}

TEST_F(ScriptLoader, ErrorsInsideAModuleNameItsChunk) {
  EXPECT_FALSE(Run("require('Raises')"));
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_EQ(capture.Errors()[0].rfind("Raises.lua:2: raised here\nstack traceback:", 0), 0u)
      << capture.Errors()[0];
}

TEST_F(ScriptLoader, LoadfileReadsThroughTheSource) {
  struct Case {
    const char* code;
    const char* result;
  };
  // Dots and slashes name the same script, and a .lua ending is optional. Failures come back as
  // nil and a message instead of being raised.
  const std::vector<Case> cases = {
      {"Result = loadfile('Util')().name", "util"},
      {"Result = loadfile('Util.lua')().name", "util"},
      {"Result = loadfile('Game.Board')().name", "board"},
      {"Result = loadfile('Game/Board.lua')('a', 'b').args", "2"},
      {"local f, e = loadfile('Gone') Result = tostring(f) .. '|' .. e",
       "nil|cannot open scripts/Gone.lua"},
      {"local f, e = loadfile('Broken') Result = tostring(f) .. '|' .. e",
       "nil|Broken.lua:1: unexpected symbol near '+'"},
      {"local f, e = loadfile() Result = tostring(f) .. '|' .. e",
       "nil|loadfile: a script name is required"},
  };
  for (const Case& c : cases) EXPECT_EQ(Result(c.code), c.result) << c.code;
  // Unlike require, loadfile keeps no result: Util is asked for twice. The call without a name
  // never gets to the source.
  EXPECT_EQ(source->asked, (std::vector<std::string>{"Util", "Util", "Game/Board", "Game/Board",
                                                     "Gone", "Broken"}));
  // Only the missing file is logged; the compile error goes to the script alone.
  EXPECT_EQ(capture.Errors(), std::vector<std::string>{"lua file not found = scripts/Gone.lua"});
}

TEST_F(ScriptLoader, DofileRunsTheChunkAndRaisesItsFailures) {
  struct Case {
    const char* code;
    const char* result;
  };
  // Multi returns three values and dofile passes them all on, hence "3util". The other cases keep
  // just the first line of the message, as the script's pcall appends a traceback.
  const std::vector<Case> cases = {
      {"Result = select('#', dofile('Multi')) .. dofile('Util').name", "3util"},
      {"local ok, e = pcall(dofile, 'Gone') Result = tostring(ok) .. '|' .. e:match('^[^\\n]*')",
       "false|cannot open scripts/Gone.lua"},
      {"local ok, e = pcall(dofile, 'Broken') Result = e:match('^[^\\n]*')",
       "Broken.lua:1: unexpected symbol near '+'"},
      {"local ok, e = pcall(dofile, 'Raises') Result = e:match('^[^\\n]*')",
       "Raises.lua:2: raised here"},
      {"local ok, e = pcall(dofile) Result = e:match('^[^\\n]*')",
       "dofile: a script name is required"},
  };
  for (const Case& c : cases) EXPECT_EQ(Result(c.code), c.result) << c.code;
}

}  // namespace
