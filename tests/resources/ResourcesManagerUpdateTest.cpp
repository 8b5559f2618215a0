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
  ResourcesManagerUpdateTest() {
    uikit::RegisterComponents(engine().registry());
    resources::RegisterResourcesComponents(engine().registry());
    UseServer(server_);
  }
  ~ResourcesManagerUpdateTest() override {
    engine_.reset();
    ResourcesManager::m_LoadResourcesMode = host::ResourceMode::Local;
  }

  // Builds the packs of a small project whose preload script is `preload` into `output`.
  void BuildPacks(const fs::path& output, std::string_view preload) {
    const fs::path project = folder_.path() / "project";
    WriteFile(project / "Lua/preload.lua", preload);
    WriteFile(project / "client/Assets/Data/1_items.CSV", "free\nfree\nfree\nID\nint\n1\n");
    WriteFile(project / "client/Assets/Arts/ui/main/b.txt", "main");
    WriteFile(project / "packs.json",
              R"({"packs": [{"name": "ui/main", "folders": ["Assets/Arts/ui/main"]}]})");
    resources::PackBuilder::Options options;
    options.project = project;
    options.output = output;
    options.platform = VelGlobal::platformName;
    options.key = VelGlobal::AssetBundlesSecret();
    const auto built = resources::PackBuilder::Build(options);
    ASSERT_TRUE(built.ok()) << built.error;
  }
  // Builds the project's packs and puts every file, version list included, on the server.
  void PublishPacks(std::string_view preload = "return function() return true end") {
    const fs::path output = folder_.path() / "out";
    BuildPacks(output, preload);
    for (const auto& file : fs::recursive_directory_iterator(output)) {
      if (!file.is_regular_file()) continue;
      server_.Write(ServerDir() + fs::relative(file.path(), output).generic_string(),
                    ReadFile(file.path()));
    }
  }
  void Config(std::string_view json) {
    server_.Write(ServerDir() + VelGlobal::UpdateFileName, json);
  }

  ResourcesManager& Facade() { return ResourcesManager::GetInstance(engine()); }
  void Start() {
    Facade().StartTask(Facade().Initialize([this] { ++finished_; }));
  }
  UIMessageBox* Box() {
    UIMessageBox* found = nullptr;
    engine().scenes().ForEachRoot([&](engine::GameObject& root) {
      if (found == nullptr) found = root.GetComponentInChildren<UIMessageBox>(false);
    });
    return found;
  }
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
  box->OnClickYes();
  Frame();
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(finished_, 0);

  // A configuration that is not JSON, then a missing one: the network box; its retry runs the
  // phase again and reads the configuration anew.
  for (const char* broken : {"{not json", ""}) {
    if (*broken != '\0')
      Config(broken);
    else
      fs::remove(server_.root() / (ServerDir() + VelGlobal::UpdateFileName));
    Start();
    ASSERT_TRUE(FramesUntil([&] { return Box() != nullptr; })) << broken;
    EXPECT_EQ(Label(Box()->mlabelMessage()), "请检查网络") << broken;
    EXPECT_EQ(Label(Box()->mlabelBtnYes()), "重试") << broken;
    Config(R"({"maintenance": {"status": 0, "message": "维护中"}})");
    Box()->OnClickYes();
    Frame();
    ASSERT_TRUE(FramesUntil([&] {
      return !Facade().UpdateJsonString().empty() &&
             Facade().UpdateJsonString().find("维护中") != std::string::npos;
    }));
    Frames(3);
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
  Config(R"({"maintenance": {"status": false}, "update": {"status": "false"}})");
  testsupport::LogCapture log;
  Start();
  ASSERT_TRUE(FramesUntil([&] { return finished_ == 1 || Box() != nullptr; }));
  EXPECT_EQ(finished_, 1);
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(Facade().uiupdate(), nullptr);  // the panel closes after a good download
  EXPECT_EQ(ResourcesManager::m_LoadResourcesMode, host::ResourceMode::Internet);
  auto& manager = resources::AssetBundleManager::GetInstance(engine());
  EXPECT_EQ(manager.baseAssetBundlePath(), VelGlobal::AssetBundlesDownloadPath());
  ASSERT_NE(manager.GetLoadedAssetBundle(VelGlobal::m_luaAssetBundle), nullptr);
  EXPECT_NE(manager.GetLoadedAssetBundle(VelGlobal::m_dataAssetBundle), nullptr);
  EXPECT_NE(Facade().SyncLoadResource(VelGlobal::m_luaAssetBundle, "Assets/Lua/preload.txt"),
            nullptr);
  EXPECT_TRUE(fs::exists(DownloadDir() / VelGlobal::m_luaAssetBundle));
}

TEST_F(ResourcesManagerUpdateTest, PackagedPacksSeedTheFirstRunAndOnlyChangedPacksAreFetched) {
  BuildPacks(PackagedDir(), "return function() return 'packaged' end");
  PublishPacks("return function() return 'published' end");
  Config(R"({"maintenance": {"status": false}})");
  Start();
  ASSERT_TRUE(FramesUntil([&] { return finished_ == 1 || Box() != nullptr; }));
  EXPECT_EQ(finished_, 1);
  EXPECT_EQ(Fetched(server_), (std::vector<std::string>{"update.json", "version.txt", "ab_lua"}));
  // The local list is the server's, and every pack it names opens from the download folder.
  const data::OrnLanguage local = LocalVersions();
  auto listed = local.Entries();
  auto published =
      data::OrnLanguage(ReadFile(folder_.path() / "out" / VelGlobal::VersionFileName)).Entries();
  std::ranges::sort(listed);
  std::ranges::sort(published);
  EXPECT_EQ(listed, published);
  auto& manager = resources::AssetBundleManager::GetInstance(engine());
  for (const auto& [pack, tag] : local.Entries()) {
    if (pack == VelGlobal::platformName) continue;  // the manifest pack, loaded by Initialize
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
  EXPECT_EQ(script->text(), "return function() return 'published' end");
}

TEST_F(ResourcesManagerUpdateTest, ProgressPanelShowsPercentagesAndKeepsThemWithoutDownloads) {
  resources::UpdatePhaseHost& phaseHost = Facade();
  phaseHost.ShowProgressPanel();
  resources::UIResourcesUpdate* panel = Facade().uiupdate();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->gameObject().transform().parent(), &Facade().GetUIRoot()->transform());
  for (const auto& [value, text] :
       {std::pair{0.25f, "25.00%"}, std::pair{0.455f, "45.50%"}, std::pair{1.0f, "100.00%"}}) {
    phaseHost.SetProgress(value);
    Frames(2);  // nothing downloads: the frames leave it alone
    EXPECT_EQ(Label(panel->label_progress()), text);
    EXPECT_FLOAT_EQ(panel->m_progress()->value(), value);
  }
  phaseHost.CloseProgressPanel();
  Frame();
  EXPECT_EQ(Facade().uiupdate(), nullptr);
}

}  // namespace
}  // namespace resourcestest
