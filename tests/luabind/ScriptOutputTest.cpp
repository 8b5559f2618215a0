/*
 * Checks how the script functions print and warn and the Debug table reach the engine log. SetUp
 * defines globals whose __tostring gives text, a number or no text at all, and the tests pass them
 * as arguments and compare the captured lines by log type. print and warn depend on the fixture's
 * `debug` flag, while the Debug functions log without it.
 */
#include "LuaFixture.h"
#include "luabind/ScriptOutput.h"

namespace {

using engine::LogType;

constexpr const char* kPrintNull = "lua print return null....  *******************************";
constexpr const char* kWarnNull = "lua warn return null....  *******************************";

class ScriptOutput : public luabindtest::LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    // The base SetUp has to run first, since Run needs an open state. Counted records each
    // conversion in Conversions, which shows whether an argument was converted at all.
    ASSERT_TRUE(Run(
        "Named = setmetatable({}, {__tostring = function() return 'named' end})\n"
        "Table = setmetatable({}, {__tostring = function() return {} end})\n"
        "Nothing = setmetatable({}, {__tostring = function() return nil end})\n"
        "Number = setmetatable({}, {__tostring = function() return 42 end})\n"
        "Counted = setmetatable({}, {__tostring = function() Conversions = (Conversions or 0) + 1"
        " return 'c' end})\n"));
  }
};

// `args` is Lua source placed between the parentheses of the call, and `nullErrors` is the number
// of arguments whose conversion gives no string.
struct OutputCase {
  const char* args;
  const char* line;
  int nullErrors;
};

// An argument without text is left out together with its tab, so 'a', Table, 'b' gives "a\tb" with
// one tab. A plain nil prints as "nil", and a __tostring that returns 42 counts as text. The
// decimal escapes 228, 184, 173 are the bytes e4, b8, ad and must arrive unchanged.
const std::vector<OutputCase> kCases = {
    {"", "LUA: ", 0},
    {"'a'", "LUA: a", 0},
    {"'a', 1, nil, true, 2.5", "LUA: a\t1\tnil\ttrue\t2.5", 0},
    {"Named, 'b'", "LUA: named\tb", 0},
    {"'a', Table, 'b'", "LUA: a\tb", 1},
    {"Nothing", "LUA: ", 1},
    {"Table, Nothing, 'z'", "LUA: z", 2},
    {"Number", "LUA: 42", 0},
    {"'\\228\\184\\173'", "LUA: \xe4\xb8\xad", 0},
};

TEST_F(ScriptOutput, PrintAndWarnJoinTheConvertedArguments) {
  debug = true;
  for (const char* function : {"print", "warn"}) {
    const bool isPrint = std::string(function) == "print";
    for (const OutputCase& c : kCases) {
      capture.Clear();
      ASSERT_TRUE(Run(std::string(function) + "(" + c.args + ")")) << c.args;
      EXPECT_EQ(capture.Messages(isPrint ? LogType::Info : LogType::Warning),
                std::vector<std::string>{c.line})
          << function << "(" << c.args << ")";
      // One error is expected for each argument without text, and an empty list when there is
      // none. The line itself is still logged.
      EXPECT_EQ(capture.Errors(),
                std::vector<std::string>(c.nullErrors, isPrint ? kPrintNull : kWarnNull))
          << function << "(" << c.args << ")";
    }
  }
}

TEST_F(ScriptOutput, PrintAndWarnDoNothingOutsideDebugMode) {
  ASSERT_TRUE(Run("print(Counted, Table) warn(Counted, Nothing)"));
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(Global("Conversions"), "<none>");
  // The flag is switched on an open state, so it must be read at each call. The count of 1 also
  // proves that the earlier calls converted nothing.
  debug = true;
  ASSERT_TRUE(Run("print(Counted)"));
  EXPECT_EQ(Global("Conversions"), "1");
}

TEST_F(ScriptOutput, PrintUsesTheScriptsTostring) {
  debug = true;
  // The replacement is made after the state was set up, so print has to look up the global
  // tostring when it is called.
  ASSERT_TRUE(Run("tostring = function(v) return '<' .. type(v) .. '>' end print(1, 'x')"));
  EXPECT_EQ(capture.Messages(LogType::Info), std::vector<std::string>{"LUA: <number>\t<string>"});
}

TEST_F(ScriptOutput, FailingConversionIsAScriptError) {
  debug = true;
  ASSERT_TRUE(
      Run("Bad = setmetatable({}, {__tostring = function() error('no text', 0) end})\n"
          "local ok, m = pcall(print, Bad) Ok, Message = tostring(ok), m"));
  // The error leaves print before any line is logged, and the pcall adds the traceback to its
  // text.
  EXPECT_EQ(Global("Ok"), "false");
  EXPECT_EQ(Global("Message").rfind("no text\nstack traceback:", 0), 0u);
  EXPECT_TRUE(capture.Messages(LogType::Info).empty());
}

TEST_F(ScriptOutput, DebugTableLogsStringsWithTheirPrefixes) {
  // Arguments that are not strings are dropped without a line, even the number 5, which Lua could
  // convert. Of the eight calls four leave a line.
  ASSERT_TRUE(
      Run("Debug.LogError('e') Debug.LogWarning('w') Debug.LogInfo('i')\n"
          "Debug.LogError(5) Debug.LogWarning(nil) Debug.LogInfo({}) Debug.LogInfo()\n"
          "Debug.LogInfo('a\\0b')"));
  std::vector<std::pair<LogType, std::string>> lines;
  for (const auto& line : capture.Lines()) lines.emplace_back(line.type, line.message);
  // The explicit length 10 keeps the text after the zero byte: seven characters of prefix and
  // three of message.
  const std::vector<std::pair<LogType, std::string>> expected = {
      {LogType::Error, "LuaError:e"},
      {LogType::Warning, "LuaWarning:w"},
      {LogType::Info, "[info] i"},
      {LogType::Info, std::string("[info] a\0b", 10)},
  };
  EXPECT_EQ(lines, expected);
  ASSERT_TRUE(Run("Count = Debug.GetObjectCount()"));
  EXPECT_EQ(Global("Count"), "0");
}

}  // namespace
