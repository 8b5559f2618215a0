/*
 * Drives the facade's start-up from the fetched configuration to a ready pack manager, a message
 * box or a maintenance notice. Tests put packs and a configuration on the server, call Start, and
 * pump frames until finished_ grows or Box finds a dialog. They then compare the download folder
 * with the builder's output and the server's record of fetched files. The server, the folders and
 * finished_ live for a whole test, so a test that starts the phase repeatedly must restore them
 * between runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "LogCapture.h"
#include "NginxServer.h"
#include "UpdateFixture.h"
#include "data/OrnLanguage.h"
#include "engine/core/Engine.h"
#include "engine/resources/TextAsset.h"
#include "resources/AssetBundleManager.h"
#include "resources/PackBuilder.h"
#include "resources/ResourcesComponents.h"
#include "resources/ResourcesManager.h"
#include "resources/UIMessageBox.h"
#include "resources/UIResourcesUpdate.h"
#include "uikit/UIKitComponents.h"

namespace resourcestest {
namespace {

namespace fs = std::filesystem;
using host::VelGlobal;
using resources::ResourcesManager;
using resources::UIMessageBox;

// The update phase run by the facade itself, with its real message box and progress panel, on
// packs built from a small project and served by nginx.
class ResourcesManagerUpdateTest : public UpdateFixture {
 protected:
  // Components are registered before a phase can start, because the box and the panel are looked
  // up as components. As a member, server_ is already constructed when this body hands it over.
  ResourcesManagerUpdateTest() {
    uikit::RegisterComponents(engine().registry());
    resources::RegisterResourcesComponents(engine().registry());
    UseServer(server_);
  }
  // The engine is destroyed here, while server_ and finished_ still exist; the base destructor
  // would run after they are gone, and the completion callback captures this. The mode is static
  // and a good run leaves it at Internet, so it is put back for the next test.
  ~ResourcesManagerUpdateTest() override {
    engine_.reset();
    ResourcesManager::m_LoadResourcesMode = host::ResourceMode::Local;
  }

  // Builds the packs of a small project whose preload script is `preload` into `output`.
  void BuildPacks(const fs::path& output, std::string_view preload) {
    // The same project folder is rewritten on each call, so two builds with different preload
    // texts differ in their source only by that script.
    const fs::path project = folder_.path() / "project";
    WriteFile(project / "Lua/preload.lua", preload);
    WriteFile(project / "client/Assets/Data/1_items.CSV", "free\nfree\nfree\nID\nint\n1\n");
    WriteFile(project / "client/Assets/Arts/ui/main/b.txt", "main");
    // Lists ui/main alone; the script and data packs that the tests load come out of the build
    // without an entry here.
    WriteFile(project / "packs.json",
              R"({"packs": [{"name": "ui/main", "folders": ["Assets/Arts/ui/main"]}]})");
    resources::PackBuilder::Options options;
    options.project = project;
    options.output = output;
    options.platform = VelGlobal::platformName;
    options.key = VelGlobal::AssetBundlesSecret();
    const auto built = resources::PackBuilder::Build(options);
    // A failed ASSERT leaves only this function, so the caller still goes on to its next
    // statement.
    ASSERT_TRUE(built.ok()) << built.error;
  }
  // Builds the project's packs and puts every file, version list included, on the server.
  void PublishPacks(std::string_view preload = "return function() return true end") {
    const fs::path output = folder_.path() / "out";
    BuildPacks(output, preload);
    for (const auto& file : fs::recursive_directory_iterator(output)) {
      if (!file.is_regular_file()) continue;
      // generic_string gives forward slashes, so a nested pack such as ui/main keeps the same
      // relative path on the server.
      server_.Write(ServerDir() + fs::relative(file.path(), output).generic_string(),
                    ReadFile(file.path()));
    }
  }
  void Config(std::string_view json) {
    server_.Write(ServerDir() + VelGlobal::UpdateFileName, json);
  }

  ResourcesManager& Facade() { return ResourcesManager::GetInstance(engine()); }
  void Start() {
    // Counts completions instead of setting a flag, so repeated starts can be told apart and a
    // phase that stops early leaves the number unchanged.
    Facade().StartTask(Facade().Initialize([this] { ++finished_; }));
  }
  UIMessageBox* Box() {
    UIMessageBox* found = nullptr;
    // Searches all roots and keeps the first box found; null means that no dialog is open.
    engine().scenes().ForEachRoot([&](engine::GameObject& root) {
      if (found == nullptr) found = root.GetComponentInChildren<UIMessageBox>(false);
    });
    return found;
  }
  // A missing label becomes a readable mismatch in the test output instead of a null dereference.
  std::string Label(uikit::UILabel* label) { return label != nullptr ? label->text : "<none>"; }

  testsupport::NginxServer server_;
  int finished_ = 0;
};

TEST_F(ResourcesManagerUpdateTest, ForcedUpdateShowsTheBoxAndNetworkErrorRetries) {
  Config(
      R"({"update": {"status": "TRUE", "message": "请更新", "url": "https://example.invalid/app"}})");
  Start();
  ASSERT_TRUE(FramesUntil([&] { return Box() != nullptr; }));
  UIMessageBox* box = Box();
  EXPECT_EQ(Label(box->mlabelMessage()), "请更新");
  EXPECT_EQ(Label(box->mlabelBtnYes()), "前往");
  EXPECT_EQ(Label(box->mlabelBtnNo()), "关闭");
  // The box is looked for again only after a frame has run, so its removal has time to take
  // effect. A forced update ends there: finished_ stays 0.
  box->OnClickYes();
  Frame();
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(finished_, 0);

  // A configuration that is not JSON, then a missing one: the network box; its retry runs the
  // phase again and reads the configuration anew.
  for (const char* broken : {"{not json", ""}) {
    // The empty string stands for the missing file: the configuration is deleted rather than
    // written empty.
    if (*broken != '\0')
      Config(broken);
    else
      fs::remove(server_.root() / (ServerDir() + VelGlobal::UpdateFileName));
    Start();
    ASSERT_TRUE(FramesUntil([&] { return Box() != nullptr; })) << broken;
    EXPECT_EQ(Label(Box()->mlabelMessage()), "请检查网络") << broken;
    EXPECT_EQ(Label(Box()->mlabelBtnYes()), "重试") << broken;
    // Written before the click, because the retry reads the configuration again and would
    // otherwise meet the broken one. A numeric status of 0 leads to the maintenance notice here,
    // while the literal false in the other tests lets the phase go on.
    Config(R"({"maintenance": {"status": 0, "message": "维护中"}})");
    Box()->OnClickYes();
    Frame();
    ASSERT_TRUE(FramesUntil([&] {
      return !Facade().UpdateJsonString().empty() &&
             Facade().UpdateJsonString().find("维护中") != std::string::npos;
    }));
    Frames(3);
    // Under maintenance the panel stays open with the message and a full bar, and the completion
    // callback is not run.
    resources::UIResourcesUpdate* panel = Facade().uiupdate();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Label(panel->label_plan()), "维护中");
    EXPECT_EQ(Label(panel->label_progress()), "100.00%");
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(finished_, 0);
  }
}

TEST_F(ResourcesManagerUpdateTest, NormalConfigDownloadsAndInitializesThePackManager) {
  PublishPacks();
  // Both spellings of false, the JSON literal and the string, must let the phase continue.
  Config(R"({"maintenance": {"status": false}, "update": {"status": "false"}})");
  testsupport::LogCapture log;
  Start();
  // Waiting for either outcome lets a failed phase end the wait with a box; the checks below then
  // tell which one came.
  ASSERT_TRUE(FramesUntil([&] { return finished_ == 1 || Box() != nullptr; }));
  EXPECT_EQ(finished_, 1);
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(Facade().uiupdate(), nullptr);  // the panel closes after a good download
  EXPECT_EQ(ResourcesManager::m_LoadResourcesMode, host::ResourceMode::Internet);
  auto& manager = resources::AssetBundleManager::GetInstance(engine());
  // After a download the manager reads packs from the download folder.
  EXPECT_EQ(manager.baseAssetBundlePath(), VelGlobal::AssetBundlesDownloadPath());
  // The script and data packs must already be loaded once the completion callback has run, with no
  // request from the test.
  ASSERT_NE(manager.GetLoadedAssetBundle(VelGlobal::m_luaAssetBundle), nullptr);
  EXPECT_NE(manager.GetLoadedAssetBundle(VelGlobal::m_dataAssetBundle), nullptr);
  // A synchronous load works only from a loaded pack, so this also shows that the script pack can
  // be read. Lua/preload.lua of the project is found under Assets with a .txt ending.
  EXPECT_NE(Facade().SyncLoadResource(VelGlobal::m_luaAssetBundle, "Assets/Lua/preload.txt"),
            nullptr);
  EXPECT_TRUE(fs::exists(DownloadDir() / VelGlobal::m_luaAssetBundle));
}

// A damaged installed pack is no longer installed: the phase fetches it again and goes on, whether
// the damage shows at its end (the downloader's check) or only when the pack manager opens it;
// where the server cannot give it, the phase ends in the retry box.
TEST_F(ResourcesManagerUpdateTest, DamagedInstalledPacksAreFetchedAgainOrEndInTheRetryBox) {
  PublishPacks();
  Config(R"({"maintenance": {"status": false}})");
  // A clean first run fills the download folder, so that each case has good files to damage;
  // finished_ is 1 from here on.
  Start();
  ASSERT_TRUE(FramesUntil([&] { return finished_ == 1 || Box() != nullptr; }));
  ASSERT_EQ(finished_, 1);
  auto& manager = resources::AssetBundleManager::GetInstance(engine());
  const std::string lua = VelGlobal::m_luaAssetBundle;
  const std::string platform = VelGlobal::platformName;
  // Its first cipher block garbled: the end is whole, the archive's first entry is not.
  const auto garbleStart = [](const std::string& pack) {
    std::string bytes = ReadFile(DownloadDir() / pack);
    // Inverts each of the first 16 bytes, for example 0x00 to 0xFF, and keeps the length. The pack
    // must hold at least 16 bytes.
    for (std::size_t i = 0; i < 16; ++i) bytes[i] = static_cast<char>(~bytes[i]);
    WriteFile(DownloadDir() / pack, bytes);
  };
  struct Case {
    std::string name;
    std::string pack;
    std::function<void()> spoil;
    std::string logged;
  };
  // The two log prefixes tell which check noticed the damage, so a case fails if the other one
  // caught it.
  const std::string atTheEnd = "Installed pack ";
  const std::string whenOpened = "Packs that do not open, fetched again: ";
  const std::vector<Case> cases = {
      {"the script pack cut short", lua,
       [&] {
         const std::string bytes = ReadFile(DownloadDir() / lua);
         WriteFile(DownloadDir() / lua, bytes.substr(0, bytes.size() - 5));
       },
       atTheEnd + lua},
      {"the manifest pack overwritten", platform,
       [&] { WriteFile(DownloadDir() / platform, Pattern(4096, 1)); }, atTheEnd + platform},
      {"the script pack garbled at its start", lua, [&] { garbleStart(lua); }, whenOpened + lua},
      {"the manifest pack garbled at its start", platform, [&] { garbleStart(platform); },
       whenOpened + platform},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil();
    // The server's record keeps growing over the test, so its length before this run marks where
    // this run's fetches begin.
    const std::size_t fetched = Fetched(server_).size();
    manager.UnloadAllAssetBundle();  // a new start
    testsupport::LogCapture log;
    Start();
    ASSERT_TRUE(FramesUntil([&] { return finished_ == 2 || Box() != nullptr; }));
    EXPECT_EQ(finished_, 2);
    // Back to the value before the case, so the next one waits for 2 again instead of stopping at
    // once.
    finished_ = 1;
    EXPECT_TRUE(log.Contains(c.logged))
        << testing::PrintToString(log.Messages(engine::LogType::Error));
    EXPECT_EQ(Box(), nullptr);
    // The repaired pack must match the builder's output byte for byte.
    EXPECT_EQ(ReadFile(DownloadDir() / c.pack), ReadFile(folder_.path() / "out" / c.pack));
    // Stored in a variable so that begin and end below belong to the same vector.
    const std::vector<std::string> all = Fetched(server_);
    // Counts only this run's fetches: with 4 recorded before, counting starts at the fifth.
    // Exactly one means the pack was fetched again, but not repeatedly.
    EXPECT_EQ(std::count(all.begin() + static_cast<std::ptrdiff_t>(fetched), all.end(), c.pack), 1);
    EXPECT_NE(manager.GetLoadedAssetBundle(lua), nullptr);
    EXPECT_NE(manager.AssetBundleManifestObject(), nullptr);
  }

  // Damaged and gone from the server: the retry box, the pack named in the log.
  for (const auto& spoil : {cases[0].spoil, cases[2].spoil}) {
    spoil();
    // With the file gone from the server, the new fetch cannot succeed.
    fs::remove(server_.root() / (ServerDir() + lua));
    manager.UnloadAllAssetBundle();
    testsupport::LogCapture log;
    Start();
    ASSERT_TRUE(FramesUntil([&] { return finished_ == 2 || Box() != nullptr; }));
    // Still 1: the phase stops at the box without reporting completion.
    EXPECT_EQ(finished_, 1);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Label(Box()->mlabelMessage()), "资源下载失败");
    EXPECT_TRUE(log.Contains("Packs not installed: " + lua))
        << testing::PrintToString(log.Errors());
    // The damaged pack must also leave the local version list, or it would still count as
    // installed.
    EXPECT_EQ(LocalVersions().Find(lua), nullptr);
    // The box is destroyed rather than clicked, so no retry starts. The frame after it lets the
    // box disappear; otherwise the next wait would end on this old one.
    Box()->gameObject().Destroy();
    Frame();
    PublishPacks();
    server_.Write(ServerDir() + VelGlobal::UpdateFileName, R"({"maintenance": {"status": false}})");
  }
}

TEST_F(ResourcesManagerUpdateTest, PackagedPacksSeedTheFirstRunAndOnlyChangedPacksAreFetched) {
  // The two builds differ only in the preload script, which is why ab_lua is the one pack expected
  // among the fetched files.
  BuildPacks(PackagedDir(), "return function() return 'packaged' end");
  PublishPacks("return function() return 'published' end");
  Config(R"({"maintenance": {"status": false}})");
  Start();
  ASSERT_TRUE(FramesUntil([&] { return finished_ == 1 || Box() != nullptr; }));
  EXPECT_EQ(finished_, 1);
  // The installed packs are the packaged ones: a patch from them is looked for.
  EXPECT_EQ(Fetched(server_),
            (std::vector<std::string>{"update.json", "version.txt", "patches.txt", "ab_lua"}));
  // The local list is the server's, and every pack it names opens from the download folder.
  const data::OrnLanguage local = LocalVersions();
  auto listed = local.Entries();
  auto published =
      data::OrnLanguage(ReadFile(folder_.path() / "out" / VelGlobal::VersionFileName)).Entries();
  // Sorted on both sides because the order of entries does not matter, only the pairs of pack and
  // tag.
  std::ranges::sort(listed);
  std::ranges::sort(published);
  EXPECT_EQ(listed, published);
  auto& manager = resources::AssetBundleManager::GetInstance(engine());
  for (const auto& [pack, tag] : local.Entries()) {
    if (pack == VelGlobal::platformName) continue;  // the manifest pack, loaded by Initialize
    // Loading goes on over later frames, so the loop below waits for the pack or for an error
    // text; a pack that cannot be opened thus ends the wait as well.
    manager.LoadAssetBundle(pack);
    ASSERT_TRUE(FramesUntil([&] {
      std::string error;
      return manager.GetLoadedAssetBundle(pack, error) != nullptr || !error.empty();
    })) << pack;
    std::string error;
    EXPECT_NE(manager.GetLoadedAssetBundle(pack, error), nullptr) << pack << ": " << error;
  }
  const auto script = std::dynamic_pointer_cast<engine::TextAsset>(
      Facade().SyncLoadResource(VelGlobal::m_luaAssetBundle, "Assets/Lua/preload.txt"));
  ASSERT_NE(script, nullptr);
  // The text tells the sources apart: "packaged" here would mean that the old script was still in
  // use.
  EXPECT_EQ(script->text(), "return function() return 'published' end");
}

TEST_F(ResourcesManagerUpdateTest, ProgressPanelShowsPercentagesAndKeepsThemWithoutDownloads) {
  // The panel is driven through the host interface, without running an update phase.
  resources::UpdatePhaseHost& phaseHost = Facade();
  phaseHost.ShowProgressPanel();
  resources::UIResourcesUpdate* panel = Facade().uiupdate();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->gameObject().transform().parent(), &Facade().GetUIRoot()->transform());
  // The label shows the value times 100 with two decimals, so 0.455 becomes 45.50%.
  for (const auto& [value, text] :
       {std::pair{0.25f, "25.00%"}, std::pair{0.455f, "45.50%"}, std::pair{1.0f, "100.00%"}}) {
    phaseHost.SetProgress(value);
    Frames(2);  // nothing downloads: the frames leave it alone
    EXPECT_EQ(Label(panel->label_progress()), text);
    EXPECT_FLOAT_EQ(panel->m_progress()->value(), value);
  }
  // The panel is expected to be gone after one more frame, not within the call itself.
  phaseHost.CloseProgressPanel();
  Frame();
  EXPECT_EQ(Facade().uiupdate(), nullptr);
}

}  // namespace
}  // namespace resourcestest
