/*
 * Runs the GameUtil resource functions from Lua against packs built for the test. The fixture
 * writes a small project, builds packs from it and initializes the pack manager on the result; a
 * test then asks for an asset in a script and steps frames until the callback has put its answer
 * into the global Got. Besides Got, the tests look at the captured log, the facade's cache and the
 * packs' reference counts. The paths and modes they change are statics shared by the whole
 * process, so the fixture's destructor resets them after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NginxServer.h"
#include "ScriptFixture.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "resources/AssetBundleManager.h"
#include "resources/PackBuilder.h"
#include "resources/ResourcesComponents.h"
#include "resources/ResourcesManager.h"

namespace scripttest {
namespace {

namespace fs = std::filesystem;
using resources::ResourcesManager;

// The folders have to be made first, because an ofstream does not create them and would write
// nothing without a word. Binary mode keeps the bytes exactly as given, and an existing file is
// replaced.
void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Packs built from a small project in the fixture's folder; the pack manager initialized on them
// in Internet mode; the resource settings put back afterwards.
class GameUtilResourcesTest : public ScriptFixture {
 protected:
  GameUtilResourcesTest() {
    // Must come before the assignment to persistentDataPath below, or the temporary path would be
    // saved instead of the original.
    saved_ = {host::VelGlobal::persistentDataPath, host::VelGlobal::m_baseDownloadResourceURL};
    resources::RegisterResourcesComponents(engine().registry());
    host::VelGlobal::persistentDataPath = (temp / "persistent");
    const fs::path project = temp.path() / "project";
    WriteText(project / "Lua/preload.lua", "return function() return true end");
    WriteText(project / "client/Assets/Arts/ui/main/b.txt", "main text");
    WriteText(project / "client/Assets/Arts/hero/h.txt", "hero");
    // A 3 x 2 red picture.
    const engine::Image red{3, 2, [] {
      std::vector<std::uint8_t> rgba;
      // 3 * 2 = 6 pixels of four bytes, 24 bytes in all; the loop count has to follow the width
      // and height given to the image.
      for (int i = 0; i < 6; ++i) rgba.insert(rgba.end(), {255, 0, 0, 255});
      return rgba;
    }()};
    std::string error;
    // Checks in a constructor cannot be the fatal ASSERT kind, so a failed setup step is recorded
    // and the test body still runs.
    EXPECT_TRUE(engine::WritePng((project / "client/Assets/Arts/ui/main/red.png").string(), red,
                                 error))
        << error;
    // Folders are relative to the project's client folder. The pack names are what scripts pass as
    // abName, and a file's path from Assets/ on is its resName.
    WriteText(project / "packs.json", R"({"packs": [
      {"name": "ui/main", "folders": ["Assets/Arts/ui/main"]},
      {"name": "hero", "folders": ["Assets/Arts/hero"]}]})");
    resources::PackBuilder::Options options;
    options.project = project;
    options.output = temp.path() / "out";
    options.platform = host::VelGlobal::platformName;
    options.key = host::VelGlobal::AssetBundlesSecret();
    const auto built = resources::PackBuilder::Build(options);
    EXPECT_TRUE(built.ok()) << built.error;

    ResourcesManager::m_LoadResourcesMode = host::ResourceMode::Internet;
    auto& manager = resources::AssetBundleManager::GetInstance(engine());
    auto init = manager.StartTask(manager.Initialize((temp.path() / "out").string() + "/",
                                                     host::ResourceMode::Internet, false, "hd"));
    // Initialization is a task that advances with the frames. The limit of five turns a start that
    // never finishes into a failed check rather than a hang.
    for (int i = 0; i < 5 && !init.IsDone(); ++i) Frame();
    EXPECT_TRUE(init.IsDone());
  }
  // Runs also when a test ends early on a fatal check. The two strings return to their former
  // values, while the modes go to fixed ones, Local and false.
  ~GameUtilResourcesTest() override {
    host::VelGlobal::persistentDataPath = saved_[0];
    host::VelGlobal::m_baseDownloadResourceURL = saved_[1];
    ResourcesManager::m_LoadResourcesMode = host::ResourceMode::Local;
    ResourcesManager::m_RealtimeResources = false;
  }

  // A pack absent from the map counts as 0, so tests can check an unloaded pack without looking it
  // up first.
  int Count(const std::string& pack) {
    const auto& loaded = resources::AssetBundleManager::GetInstance(engine()).loadedAssetBundles();
    const auto it = loaded.find(pack);
    return it == loaded.end() ? 0 : it->second.m_ReferencedCount;
  }
  // Frames until the global Got is set, at most ten.
  std::string FramesUntilGot() {
    // Got is read before the first frame, so an answer given inside the call costs none. On a
    // timeout the result is the text "nil", which then shows up in the caller's comparison. Got
    // must be cleared before a second request, or its old value ends the loop at once.
    for (int i = 0; i < 10 && Eval("return Got") == "nil"; ++i) Frame();
    return Eval("return Got");
  }

  // Index 0 is persistentDataPath and index 1 is m_baseDownloadResourceURL; the destructor relies
  // on this order.
  std::vector<std::string> saved_;
};

TEST_F(GameUtilResourcesTest, AsyncLoadCallsBackWithTheAssetAsItsClass) {
  ASSERT_TRUE(Run(R"(GameUtil.AsyncLoad({abName = "ui/main", resName = "Assets/Arts/ui/main/b.txt"},
      function(asset) Got = asset.text .. "|" .. tostring(getmetatable(asset) == TextAsset) end))"));
  EXPECT_EQ(FramesUntilGot(), "main text|true");
  // The pack stays loaded; a second request is served from the cache inside the call.
  EXPECT_EQ(Count("ui/main"), 1);
  // Clearing, request and return are one chunk with no frame between them, so the text can only
  // arrive if the callback ran before AsyncLoad returned.
  EXPECT_EQ(Eval(R"(Got = nil GameUtil.AsyncLoad({abName = "ui/main",
      resName = "Assets/Arts/ui/main/b.txt"}, function(a) Got = a.text end) return Got)"),
            "main text");
}

TEST_F(GameUtilResourcesTest, AsyncLoadRefusesBadPathsAndReportsMissingAssets) {
  struct Case {
    const char* call;
    const char* log;
  };
  // The message is a space, the pack name, two spaces and the asset name, with a missing name left
  // empty. So a string in place of the table gives three spaces, a missing resName leaves two
  // after ui/main, and an empty abName puts three before x.
  const Case cases[] = {
      {R"(GameUtil.AsyncLoad("ui/main", function() Got = 1 end))", "错误的资源路径   "},
      {R"(GameUtil.AsyncLoad({abName = "ui/main"}, function() Got = 1 end))",
       "错误的资源路径 ui/main  "},
      {R"(GameUtil.AsyncLoad({abName = "", resName = "x"}, function() Got = 1 end))",
       "错误的资源路径   x"},
  };
  for (const Case& c : cases) {
    // Contains then sees only what this case logged.
    capture.Clear();
    ASSERT_TRUE(Run(c.call)) << c.call;
    // Gives a callback that should not come the chance to run before Got is checked.
    Frame();
    EXPECT_EQ(Eval("return Got"), "nil") << c.call;
    EXPECT_TRUE(capture.Contains(c.log)) << c.call;
  }
  // This path is well formed, so it fails as a load error and not as a bad path; the callback is
  // not called here either. With no answer to wait for, a fixed number of frames is run.
  ASSERT_TRUE(
      Run(R"(GameUtil.AsyncLoad({abName = "ui/main", resName = "Assets/Arts/ui/main/no.txt"},
      function() Got = 1 end))"));
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Eval("return Got"), "nil");
  EXPECT_TRUE(capture.Contains("资源加载失败: ui/main Assets/Arts/ui/main/no.txt"));
}

TEST_F(GameUtilResourcesTest, ForceUnloadDropsCachedAssetsAndPacksByTrimmedPrefix) {
  ASSERT_TRUE(Run(R"(GameUtil.AsyncLoad({abName = "ui/main", resName = "Assets/Arts/ui/main/b.txt"},
      function(a) Got = a.text end))"));
  ASSERT_EQ(FramesUntilGot(), "main text");
  // Two stores are involved: the facade caches assets by asset path, and the pack manager counts
  // references by pack name. The unload has to empty both.
  auto& facade = ResourcesManager::GetInstance(engine());
  ASSERT_TRUE(facade.IsCached("Assets/Arts/ui/main/b.txt"));
  // Split at the commas this is " hero ", "  ui/ " and an empty entry. Trimmed, "ui/" is a prefix
  // of ui/main; untrimmed it would match nothing. The test never loaded hero, so naming a pack
  // that is not loaded must do no harm.
  ASSERT_TRUE(Run(R"(GameUtil.LuaForceUnloadResource(" hero ,  ui/ ,"))"));
  EXPECT_FALSE(facade.IsCached("Assets/Arts/ui/main/b.txt"));
  EXPECT_EQ(Count("ui/main"), 0);
}

TEST_F(GameUtilResourcesTest, ModeSwitchesAndUpdateInfo) {
  ResourcesManager::m_RealtimeResources = true;
  ResourcesManager::GetInstance(engine()).SetUpdateJsonString(R"({"a": 1})");
  // Internet mode, set by the fixture, reaches the script as the number 1. The update info comes
  // back as the very text that was set, its space included.
  EXPECT_EQ(Eval("return GameUtil.GetLoadResourcesMode(), GameUtil.GetIsRealtimeResources(), "
                 "GameUtil.GetAppUpdateInfo()"),
            R"(1|true|{"a": 1})");
  ASSERT_TRUE(Run("GameUtil.ABS()"));
}

TEST_F(GameUtilResourcesTest, LocalAndNewestResourceVersions) {
  // The data path lies in the fixture's own folder, where no version file has been written yet:
  // that gives empty text, not an error.
  EXPECT_EQ(Eval("return GameUtil.GetLocalResourceVersionString()"), "");
  const std::string platform = host::VelGlobal::platformName;
  // The version is the value filed under the platform's name. The byte order mark and the entry
  // for another name ahead of it must not disturb the lookup, and the spaces around the equals
  // sign are not part of the value.
  WriteText(host::VelGlobal::AssetBundlesDownloadPath() + host::VelGlobal::VersionFileName,
            "\xEF\xBB\xBFui/main = aa\n" + platform + " = 1.2.3\n");
  EXPECT_EQ(Eval("return GameUtil.GetLocalResourceVersionString()"), "1.2.3");

  testsupport::NginxServer nginx;
  host::VelGlobal::m_baseDownloadResourceURL = nginx.Url();
  // The folders must match the address the game requests, part by part; one difference would give
  // a 404 and so an empty version.
  const fs::path served = nginx.root() / ("version" + host::VelGlobal::Version) /
                          host::VelGlobal::UserGroup / platform / host::VelGlobal::VersionFileName;
  WriteText(served, platform + " = 2.0.0\n");
  ASSERT_TRUE(Run("GameUtil.GetNewestResourceVersionString(function(v) Got = v end)"));
  // The answer comes from a real server, so the wait is bounded by time and not by a number of
  // frames.
  FramesUntil([&] { return Eval("return Got") != "nil"; }, std::chrono::seconds(5));
  EXPECT_EQ(Eval("return Got"), "2.0.0");
  // A missing file answers 404: the callback gets "".
  fs::remove(served);
  // Without the reset the old 2.0.0 would end the wait at once. Empty text differs from nil, so
  // the wait also shows that the callback ran.
  ASSERT_TRUE(Run("Got = nil GameUtil.GetNewestResourceVersionString(function(v) Got = v end)"));
  FramesUntil([&] { return Eval("return Got") != "nil"; }, std::chrono::seconds(5));
  EXPECT_EQ(Eval("return Got"), "");
}

TEST_F(GameUtilResourcesTest, TextureReloadAddedByAScriptFillsItsWidgetFromThePack) {
  // Each Reload call overwrites the global Widget, so it is copied to a name of its own before the
  // next call. The names and isNeed are set after AddComponent has returned, so the component has
  // to read them later than its creation.
  ASSERT_TRUE(Run(R"(
    local function Reload(name, asset, need)
      local go = GameObject.New(name)
      Widget = go:AddComponent('UITexture')
      local r = go:AddComponent('TextureReload')
      r.assetbundleName, r.assetName, r.isNeed = 'ui/main', asset, need
      return r
    end
    Reload('off', 'Assets/Arts/ui/main/red.png', false)
    Off = Widget
    Reload('missing', 'Assets/Arts/ui/main/none.png', true)
    Missing = Widget
    R = Reload('red', 'Assets/Arts/ui/main/red.png', true)
    Red = Widget)"));
  EXPECT_EQ(Eval("return R.assetbundleName, R.assetName, R.isNeed"),
            "ui/main|Assets/Arts/ui/main/red.png|true");
  for (int i = 0; i < 10 && Eval("return Red.mainTexture ~= nil") != "true"; ++i) Frame();
  // Leaves time for the missing asset to be reported, or for a texture wrongly given to one of the
  // other two widgets to appear.
  Frame();
  EXPECT_EQ(Eval("return Red.mainTexture.width, Red.mainTexture.height"), "3|2");
  EXPECT_EQ(Eval("return Off.mainTexture, Missing.mainTexture"), "nil|nil");
  EXPECT_TRUE(capture.Contains("资源加载失败: ui/main Assets/Arts/ui/main/none.png"));
}

TEST_F(GameUtilResourcesTest, AnImageShownByManyWidgetsIsOneTextureUnlessCopied) {
  // Instance IDs tell one shared texture from two equal ones. All results are joined in Lua, so a
  // single wait and comparison covers them.
  ASSERT_TRUE(Run(R"(GameUtil.AsyncLoad({abName = "ui/main", resName = "Assets/Arts/ui/main/red.png"},
      function(image)
        local function Show(texture)
          local widget = GameObject.New('widget'):AddComponent('UITexture')
          widget.mainTexture = texture
          return widget.mainTexture
        end
        local a, b = Show(image), Show(image)
        local copy = Show(Object.Instantiate(image))
        Got = table.concat({tostring(a:GetInstanceID() == b:GetInstanceID()),
                            tostring(copy:GetInstanceID() ~= a:GetInstanceID()), copy.name,
                            copy.width, copy.height, a.name}, "|")
      end))"));
  // The name is that of red.png without folder and extension; the instantiated copy adds (Clone)
  // and keeps the 3 x 2 size.
  EXPECT_EQ(FramesUntilGot(), "true|true|red(Clone)|3|2|red");
}

}  // namespace
}  // namespace scripttest
