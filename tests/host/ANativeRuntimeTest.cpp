/*
 * Checks the bridge to the native library: the cipher key joined from its parts, the messages the
 * library sends back as log lines, and the errors raised when the library or one of its exports
 * cannot be found. A LogCapture opened before the calls collects what they log. The library name
 * is shared by the whole process, so the tests that change it run on a fixture that puts the real
 * name back.
 */
#include <gtest/gtest.h>

#include <lua.hpp>
#include <memory>

#include "LogCapture.h"
#include "host/ANativeRuntime.h"
#include "host/NativeLibraryError.h"
#include "host/VelGlobal.h"

namespace {

using engine::LogType;
using host::ANativeRuntime;
using host::VelGlobal;
using testsupport::LogCapture;

// lua_State is an opaque C type, so unique_ptr needs this deleter to end a state through
// lua_close, also when a test stops early at a failed assertion.
struct StateCloser {
  void operator()(lua_State* L) const { lua_close(L); }
};
using State = std::unique_ptr<lua_State, StateCloser>;

TEST(ANativeRuntime, SecretPartsJoinToACipherKey) {
  LogCapture capture;
  const std::string key = VelGlobal::AssetBundlesSecret();
  EXPECT_EQ(key.size(), 16u) << "development key parts must join to 16 bytes";
  // The build's key parts written one after the other (the defaults give "58213-4072691274").
  EXPECT_EQ(key, VELHOST_TEST_PACK_KEY);
  // A second read must give the same key, so joining the parts may not leave anything behind that
  // a later call would add to.
  EXPECT_EQ(VelGlobal::AssetBundlesSecret(), key);
  EXPECT_FALSE(capture.Contains(key));
}

TEST(ANativeRuntime, LibraryLinesReachTheLogWithTheirLevels) {
  LogCapture capture;
  ANativeRuntime::Init();
  State first(luaL_newstate());
  State second(luaL_newstate());
  // Clears first, so that a state attached earlier in this process cannot turn the first attach
  // into a replacement. A clear adds no line to the expected list.
  ANativeRuntime::exp_clear_luastate();
  ANativeRuntime::exp_setup_luastate(first.get());
  // There is no clear since the attach before, so this call gives two lines: the replacement
  // warning, then the usual attach line.
  ANativeRuntime::exp_setup_luastate(second.get());
  ANativeRuntime::exp_setup_luastate(nullptr);
  ANativeRuntime::exp_clear_luastate();
  ANativeRuntime::exp_setup_luastate(first.get());
  ANativeRuntime::exp_clear_luastate();

  const std::vector<std::pair<LogType, std::string>> expected = {
      {LogType::Info, "Kestrune: script state attached"},
      {LogType::Warning, "Kestrune: a script state was replaced without a clear"},
      {LogType::Info, "Kestrune: script state attached"},
      {LogType::Error, "Kestrune: exp_setup_luastate was given no script state"},
      {LogType::Info, "Kestrune: script state attached"},
  };
  // Reduces each line to its type and text, so the whole sequence can be compared at once, order
  // included.
  std::vector<std::pair<LogType, std::string>> lines;
  for (const auto& line : capture.Lines()) lines.emplace_back(line.type, line.message);
  EXPECT_EQ(lines, expected);
}

TEST(ANativeRuntime, LogTypesMapToLevels) {
  // nullopt marks numbers that must log nothing: 5, -1 and 100 lie outside the known range of 0 to
  // 4.
  const std::vector<std::pair<int, std::optional<LogType>>> cases = {
      {0, LogType::Error}, {1, LogType::Error}, {2, LogType::Warning}, {3, LogType::Info},
      {4, LogType::Error}, {5, std::nullopt},   {-1, std::nullopt},    {100, std::nullopt},
  };
  for (const auto& [type, level] : cases) {
    LogCapture capture;
    ANativeRuntime::EngineLog(type, "native line");
    const auto lines = capture.Lines();
    if (!level) {
      EXPECT_TRUE(lines.empty()) << type;
      continue;
    }
    // ASSERT instead of EXPECT, because the next checks read lines[0].
    ASSERT_EQ(lines.size(), 1u) << type;
    EXPECT_EQ(lines[0].type, *level) << type;
    EXPECT_EQ(lines[0].message, "native line");
  }
  LogCapture capture;
  ANativeRuntime::EngineException("native failure");
  // A null message still has to give a line, with empty text.
  ANativeRuntime::EngineLog(3, nullptr);
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].type, LogType::Error);
  EXPECT_EQ(lines[0].message, "native failure");
  EXPECT_EQ(lines[1].message, "");
}

// Points the loader at another library for one test and back at the real one afterwards.
class MissingLibrary : public testing::Test {
 protected:
  void SetUp() override { ANativeRuntime::SetLibraryNameForTesting("VelhostNoSuchLibrary"); }
  // GoogleTest runs this after a failed test body too, so later tests in the process find the real
  // library name.
  void TearDown() override {
    ANativeRuntime::SetLibraryNameForTesting(std::string(VelGlobal::IMPORT_NAME));
  }
};

TEST_F(MissingLibrary, EveryExportFailsWithTheLoaderError) {
  const std::vector<std::function<void()>> calls = {
      [] { ANativeRuntime::Init(); },
      [] { ANativeRuntime::exp_clear_luastate(); },
      [] { ANativeRuntime::exp_setup_luastate(nullptr); },
      [] { ANativeRuntime::exp_assetbundle_secret1(); },
      [] { ANativeRuntime::exp_assetbundle_secret4(); },
      [] { VelGlobal::AssetBundlesSecret(); },
  };
  for (const auto& call : calls) {
    try {
      call();
      // Reached only if nothing was thrown. ADD_FAILURE records the failure and goes on, so the
      // remaining calls are still tried.
      ADD_FAILURE() << "a call into a missing library succeeded";
    } catch (const host::NativeLibraryError& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find("cannot load the native library 'VelhostNoSuchLibrary'"),
                std::string::npos)
          << text;
      EXPECT_NE(text.find("libVelhostNoSuchLibrary.so"), std::string::npos) << text;
    }
  }
}

TEST_F(MissingLibrary, ALibraryWithoutTheExportFailsWithTheExportName) {
  // Replaces the name given in SetUp with a library that loads but lacks the export, so the error
  // has to come from the symbol lookup and not from loading.
  ANativeRuntime::SetLibraryNameForTesting("lua5.1");
  try {
    ANativeRuntime::exp_clear_luastate();
    ADD_FAILURE() << "a missing export was called";
  } catch (const host::NativeLibraryError& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "the native library 'lua5.1' has no export 'exp_clear_luastate'"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(MissingLibrary, TheRealLibraryServesAgainOnceFound) {
  // Fails under the missing name first; the success below then shows that a failed load is not
  // remembered once the name changes.
  EXPECT_THROW(ANativeRuntime::exp_assetbundle_secret2(), host::NativeLibraryError);
  ANativeRuntime::SetLibraryNameForTesting(std::string(VelGlobal::IMPORT_NAME));
  EXPECT_EQ(VelGlobal::AssetBundlesSecret().size(), 16u);
}

}  // namespace
