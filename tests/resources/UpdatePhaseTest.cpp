#include <algorithm>
#include <optional>
#include <regex>

#include "HttpPeer.h"
#include "LogCapture.h"
#include "UpdateFixture.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "host/AnalyticsEvents.h"
#include "resources/ResourceDownloader.h"
#include "resources/UpdatePhase.h"

namespace resourcestest {
namespace {

using host::ResourceMode;
using testsupport::HttpPeer;
using testsupport::NginxServer;

// Stands in for the resource facade: keeps what the phase asks of the UI and the pack manager.
class RecordingHost : public resources::UpdatePhaseHost {
 public:
  struct Box {
    std::string message;
    std::string yes;
    std::function<void(bool)> callback;
  };

  std::string Format(std::string_view key) override { return "L:" + std::string(key); }
  void ShowProgressPanel() override {
    if (!panelShown) ++panelsCreated;
    panelShown = true;
  }
  void SetProgress(float value) override { progress.push_back(value); }
  void SetStatusText(const std::string& text) override { statusText = text; }
  void CloseProgressPanel() override { panelShown = false; }
  void ShowMessageBox(const std::string& message, const std::string& yes,
                      std::function<void(bool)> callback) override {
    boxes.push_back({message, yes, std::move(callback)});
  }
  ResourceMode LoadResourcesMode() override { return mode; }
  void SetLoadResourcesMode(ResourceMode value) override { mode = value; }
  void SetUpdateJsonString(std::string text) override { updateJson = std::move(text); }
  engine::Task InitializePacks(std::string base, ResourceMode packMode) override {
    co_await engine::NextFrame();
    packs.push_back("init " + base + " " + std::to_string(static_cast<int>(packMode)));
  }
  engine::Task PreloadPack(std::string name) override {
    co_await engine::NextFrame();
    packs.push_back("preload " + name);
  }
  std::vector<std::string> TakeFailedPacks() override { return std::exchange(failedPacks, {}); }

  ResourceMode mode = ResourceMode::Local;
  bool panelShown = false;
  int panelsCreated = 0;
  std::vector<float> progress;
  std::string statusText;
  std::vector<Box> boxes;
  std::string updateJson;
  std::vector<std::string> packs;
  std::vector<std::string> failedPacks;
};

class StepRecorder : public host::AnalyticsEvents {
 public:
  void OnEvent(std::string_view, std::span<const std::string> list) override {
    steps.push_back(list[0]);
  }
  std::vector<std::string> steps;
};

class UpdatePhaseTest : public UpdateFixture {
 protected:
  UpdatePhaseTest() {
    host::AnalyticsEvents::Install(analytics_);
    owner_ = engine::GameObject::Create(engine(), "ResourcesManager");
    phase_.emplace(owner_->transform(), host_);
  }
  ~UpdatePhaseTest() override { host::AnalyticsEvents::Install(nullptr); }

  void Start() {
    owner_->transform().StartTask(phase_->Initialize([this] { ++finished_; }));
  }
  // Runs until the phase calls back again, a new box shows, or `until` holds.
  void Run(const std::function<bool()>& until = [] { return false; }) {
    const int finished = finished_;
    const std::size_t boxes = host_.boxes.size();
    EXPECT_TRUE(
        FramesUntil([&] { return finished_ > finished || host_.boxes.size() > boxes || until(); }));
    Frames(3);  // nothing more may follow
  }
  static void Package(const std::vector<PackFile>& files) {
    for (const PackFile& f : files) WriteFile(PackagedDir() / f.path, f.bytes);
    WriteFile(PackagedDir() / VelGlobal::VersionFileName, VersionText(files));
  }
  static void PublishConfig(const NginxServer& server, std::string_view json) {
    server.Write(ServerDir() + VelGlobal::UpdateFileName, json);
  }

  std::shared_ptr<StepRecorder> analytics_ = std::make_shared<StepRecorder>();
  RecordingHost host_;
  std::shared_ptr<engine::GameObject> owner_;
  std::optional<resources::UpdatePhase> phase_;
  int finished_ = 0;
};

// Made when used: the pack key comes from the native library.
std::vector<PackFile> PackagedPacks() {
  return {TextPack("Android", "m1", "manifest 1"), TextPack("ab_lua", "l1", "lua 1"),
          TextPack("ui/main", "u1", "ui 1")};
}
std::vector<PackFile> PublishedPacks() {
  return {TextPack("Android", "m2", "manifest 2"), TextPack("ab_lua", "l1", "lua 1"),
          TextPack("ui/main", "u1", "ui 1"), TextPack("extra", "e1", "extra 1")};
}

TEST_F(UpdatePhaseTest, FirstRunSeedsFromThePackagedPacksAndFetchesOnlyChanges) {
  const std::vector<PackFile> packaged = PackagedPacks(), published = PublishedPacks();
  NginxServer server;
  UseServer(server);
  Package(packaged);
  Publish(server, published);
  PublishConfig(server, R"({"maintenance":{"status":"false"},"notice":"for scripts"})");
  testsupport::LogCapture log;

  Start();
  Run();
  EXPECT_EQ(finished_, 1);
  EXPECT_TRUE(host_.boxes.empty());
  EXPECT_EQ(FetchedPacksSorted(server),
            (std::vector<std::string>{"update.json", "version.txt", "Android", "extra"}));
  for (const PackFile& f : published)
    EXPECT_EQ(ReadFile(DownloadDir() / f.path), f.bytes) << f.path;
  EXPECT_EQ(LocalVersions().Entries().size(), published.size());

  EXPECT_EQ(host_.mode, ResourceMode::Internet);
  EXPECT_EQ(host_.updateJson, R"({"maintenance":{"status":"false"},"notice":"for scripts"})");
  EXPECT_EQ(host_.panelsCreated, 1);
  EXPECT_FALSE(host_.panelShown);
  ASSERT_GE(host_.progress.size(), 3u);
  EXPECT_EQ(host_.progress[0], 1.0f);
  EXPECT_EQ(host_.progress[1], 0.0f);
  EXPECT_EQ(host_.progress.back(), 1.0f);
  EXPECT_EQ(host_.packs,
            (std::vector<std::string>{"init " + VelGlobal::AssetBundlesDownloadPath() + " 1",
                                      "preload ab_lua", "preload ab_data", "preload ab_gamecfg"}));
  EXPECT_EQ(analytics_->steps,
            (std::vector<std::string>{"请求更新配置文件成功", "开始下载资源", "资源下载成功"}));
  EXPECT_TRUE(log.Contains("初始化资源管理器>>>>>>>>>>>>>>>> "));
  EXPECT_TRUE(log.Contains("创建目录成功 " + VelGlobal::UserFilesDownloadPath()));
  EXPECT_TRUE(log.Contains("创建目录成功 " + VelGlobal::AssetBundlesDownloadPath()));
  EXPECT_TRUE(std::filesystem::is_directory(VelGlobal::UserFilesDownloadPath()));
  const std::regex configLine("请求更新配置文件:" + server.Url(ServerDir()) +
                              R"(update\.json\?t=\d{6} False False)");
  EXPECT_TRUE(std::ranges::any_of(
      log.Lines(), [&](const auto& line) { return std::regex_match(line.message, configLine); }));
}

TEST_F(UpdatePhaseTest, SecondStartCopiesNothingAndANewAppVersionSeedsAfresh) {
  const std::vector<PackFile> packaged = PackagedPacks();
  NginxServer server;
  UseServer(server);
  Package(packaged);
  Publish(server, packaged);
  PublishConfig(server, "{}");
  Start();
  Run();
  ASSERT_EQ(finished_, 1);

  const PackFile repackaged = TextPack("Android", "m1", "repackaged");
  Package({repackaged, packaged[1], packaged[2]});
  Start();
  Run();
  EXPECT_EQ(finished_, 2);
  EXPECT_EQ(ReadFile(DownloadDir() / "Android"), packaged[0].bytes);  // not copied again
  std::vector<std::string> queries;
  for (const std::string& line : server.Requests()) {
    if (line.find("update.json?t=") != std::string::npos) queries.push_back(line);
  }
  ASSERT_EQ(queries.size(), 2u);
  EXPECT_NE(queries[0], queries[1]);

  VelGlobal::Version = "1.1";
  Publish(server, packaged);
  PublishConfig(server, "{}");
  Start();
  Run();
  EXPECT_EQ(finished_, 3);
  EXPECT_EQ(ReadFile(DownloadDir() / "Android"), repackaged.bytes);
  EXPECT_NE(DownloadDir().string().find("/version1.1/"), std::string::npos);
}

TEST_F(UpdatePhaseTest, ConfigurationsThatEndThePhase) {
  NginxServer server;
  UseServer(server);
  Publish(server, {});
  const std::string url = "https://store.example/app?id=1";
  PublishConfig(server, R"({"maintenance":{"status":0,"message":"维护中"},)"
                        R"("update":{"status":true,"message":"请更新"}})");
  Start();
  Run([&] { return !host_.statusText.empty(); });
  EXPECT_EQ(host_.statusText, "维护中");
  EXPECT_EQ(host_.progress, std::vector<float>{1.0f});
  EXPECT_TRUE(host_.boxes.empty());  // maintenance wins
  EXPECT_TRUE(host_.panelShown);
  EXPECT_EQ(finished_, 0);
  EXPECT_EQ(Fetched(server), std::vector<std::string>{"update.json"});

  PublishConfig(server, R"({"maintenance":{"status":false},"update":{"status":"true",)"
                        R"("message":"请更新","url":")" +
                            url + R"("}})");
  Start();
  Run();
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].message, "请更新");  // shown as received
  EXPECT_EQ(host_.boxes[0].yes, "L:前往");
  EXPECT_EQ(finished_, 0);
  host_.boxes[0].callback(true);
  EXPECT_EQ(engine().application().lastOpenedURL(), url);
  EXPECT_FALSE(engine().application().IsQuitRequested());
  host_.boxes[0].callback(false);
  EXPECT_TRUE(engine().application().IsQuitRequested());
  EXPECT_EQ(Fetched(server).size(), 2u);  // no version file asked for
}

TEST_F(UpdatePhaseTest, FailuresOfferARetryThatRunsThePhaseAgain) {
  const std::vector<PackFile> packaged = PackagedPacks(), published = PublishedPacks();
  NginxServer server;
  UseServer(server);
  Package(packaged);
  testsupport::LogCapture log;

  // No configuration at all, then one that is not JSON: the network message box.
  for (const bool published : {false, true}) {
    if (published) PublishConfig(server, "<html>maintenance page</html>");
    host_.boxes.clear();
    Start();
    Run();
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].message, "L:请检查网络");
    EXPECT_EQ(host_.boxes[0].yes, "L:重试");
  }
  EXPECT_TRUE(log.Contains("请求更新配置文件失败:" + server.Url(ServerDir()) + "update.json?t="));
  // Why, in words a newcomer can act on: the file and the URL it was looked for at.
  EXPECT_TRUE(
      log.Contains("update.json: HTTP 404 at " + server.Url(ServerDir()) + "update.json?t="));
  EXPECT_EQ(host_.updateJson, "<html>maintenance page</html>");

  // A pack that cannot be fetched: the download message box; the panel stays.
  PublishConfig(server, "{}");
  const std::vector<PackFile> remote = published;
  Publish(server, remote);
  std::filesystem::remove(server.root() / (ServerDir() + "extra"));
  auto retry = std::move(host_.boxes[0].callback);
  host_.boxes.clear();
  retry(true);
  Run();
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].message, "L:资源下载失败");
  EXPECT_TRUE(host_.panelShown);
  EXPECT_TRUE(host_.packs.empty());
  EXPECT_EQ(finished_, 0);

  server.Write(ServerDir() + "extra", remote[3].bytes);
  retry = std::move(host_.boxes[0].callback);
  host_.boxes.clear();
  retry(true);
  Run();
  EXPECT_EQ(finished_, 1);
  EXPECT_EQ(host_.panelsCreated, 1);  // the panel was reused
  EXPECT_EQ(ReadFile(DownloadDir() / "extra"), remote[3].bytes);
  EXPECT_EQ(analytics_->steps,
            (std::vector<std::string>{"请求更新配置文件失败", "请求更新配置文件成功",
                                      "请求更新配置文件成功", "开始下载资源", "资源下载失败",
                                      "请求更新配置文件成功", "开始下载资源", "资源下载成功"}));
  EXPECT_FALSE(engine().application().IsQuitRequested());
  retry(false);  // the second button of an old box quits
  EXPECT_TRUE(engine().application().IsQuitRequested());
}

// A trickling server no longer holds the update for ever: a download below the minimum rate, or
// too slow for its size, fails and the phase ends in its retry box (the limits scaled down to a
// second).
TEST_F(UpdatePhaseTest, TricklingDownloadsEndInTheRetryBox) {
  VelGlobal::DownloadRateWindowSeconds = 1;
  VelGlobal::DownloadMinAverageBytesPerSecond = 4000;
  const PackFile manifest = TextPack("Android", "m1", "manifest");
  std::string slow;  // the file that answers slowly
  HttpPeer peer([&](const std::string& request) {
    std::string path = HttpPeer::PathOf(request);
    path = path.substr(0, path.find('?')).substr(ServerDir().size() + 1);
    if (path == slow && path == VelGlobal::UpdateFileName)
      return HttpPeer::Paced(HttpPeer::Head(), " ", 200ms);  // 5 bytes a second
    if (path == slow)  // 1500 bytes a second: too slow for 6000 bytes
      return HttpPeer::Paced(HttpPeer::Head(6000), std::string(150, 'x'), 100ms);
    if (path == VelGlobal::UpdateFileName) return HttpPeer::Answer{HttpPeer::Response(200, "{}")};
    if (path == VelGlobal::VersionFileName)
      return HttpPeer::Answer{HttpPeer::Response(200, VersionText({manifest}))};
    return HttpPeer::Answer{HttpPeer::Response(200, manifest.bytes)};
  });
  VelGlobal::m_baseDownloadResourceURL = peer.Url();
  struct Case {
    std::string slow;
    int minRate;  // 1 leaves the size limit alone, so an uneven pace does not trip the rate
    std::string box;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {VelGlobal::UpdateFileName, 1000, "L:请检查网络", "update.json: Operation too slow"},
      {"Android", 1, "L:资源下载失败", "Pack Android: the transfer took longer than the"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slow);
    slow = c.slow;
    VelGlobal::DownloadMinBytesPerSecond = c.minRate;
    host_.boxes.clear();
    testsupport::LogCapture log;
    Start();
    Run();
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].message, c.box);
    EXPECT_TRUE(log.Contains(c.logged)) << testing::PrintToString(log.Errors());
  }
  EXPECT_EQ(finished_, 0);
}

TEST_F(UpdatePhaseTest, MissingPackagedFilesAreLoggedAndFetched) {
  const std::vector<PackFile> packaged = PackagedPacks(), published = PublishedPacks();
  NginxServer server;
  UseServer(server);
  PublishConfig(server, "{}");
  Publish(server, published);
  Package(packaged);
  std::filesystem::remove(PackagedDir() / "ab_lua");
  testsupport::LogCapture log;
  Start();
  Run();
  EXPECT_EQ(finished_, 1);
  EXPECT_TRUE(log.Contains("本地资源文件不存在 " + PackagedDir().string() + "ab_lua"));
  EXPECT_EQ(FetchedPacksSorted(server),
            (std::vector<std::string>{"update.json", "version.txt", "Android", "ab_lua", "extra"}));

  // Without a packaged version file the phase goes on and fetches everything.
  VelGlobal::Version = "2.0";
  Publish(server, published);
  PublishConfig(server, "{}");
  std::filesystem::remove(PackagedDir() / VelGlobal::VersionFileName);
  Start();
  Run();
  EXPECT_EQ(finished_, 2);
  // An app without packaged packs is not an error.
  const std::string missing = "本地版本文件不存在 " + PackagedDir().string() + "version.txt";
  const auto has = [&](engine::LogType type) {
    const std::vector<std::string> lines = log.Messages(type);
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(missing) != std::string::npos; });
  };
  EXPECT_TRUE(has(engine::LogType::Warning));
  EXPECT_FALSE(has(engine::LogType::Error));
  for (const PackFile& f : published)
    EXPECT_EQ(ReadFile(DownloadDir() / f.path), f.bytes) << f.path;
}

}  // namespace
}  // namespace resourcestest
