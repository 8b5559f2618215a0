#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>

#include "HttpPeer.h"
#include "LogCapture.h"
#include "UpdateFixture.h"
#include "data/FileBytes.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/PackFile.h"
#include "engine/web/WebRequests.h"
#include "host/AnalyticsEvents.h"
#include "resources/PackBuilder.h"
#include "resources/ResourceDownloader.h"

namespace resourcestest {
namespace {

using resources::ResourceDownloader;
using testsupport::HttpPeer;
using testsupport::NginxServer;

class StepRecorder : public host::AnalyticsEvents {
 public:
  void OnEvent(std::string_view actionId, std::span<const std::string> list) override {
    if (actionId == kInstallStepEvent && list.size() == 1) steps.push_back(list[0]);
  }
  std::vector<std::string> steps;
};

class ResourceDownloaderTest : public UpdateFixture {
 protected:
  ResourceDownloaderTest() { host::AnalyticsEvents::Install(analytics_); }
  ~ResourceDownloaderTest() override { host::AnalyticsEvents::Install(nullptr); }

  ResourceDownloader& downloader() { return ResourceDownloader::GetInstance(engine()); }

  // Starts one update; `result` is set when it reports.
  void Start() {
    const int run = ++runs_;
    result_.reset();
    resultFrame_ = -1;
    downloader().StartTask(downloader().UpdateResources([this, run](bool success) {
      reports_.emplace_back(run, success);
      if (run != runs_) return;
      ASSERT_FALSE(result_.has_value()) << "reported twice";
      result_ = success;
      resultFrame_ = engine().time().frameCount();
    }));
  }
  std::optional<bool> Run() {
    Start();
    EXPECT_TRUE(FramesUntil([&] { return result_.has_value(); }));
    return result_;
  }
  static void SeedLocal(const std::vector<PackFile>& files) {
    for (const PackFile& f : files) WriteFile(DownloadDir() / f.path, f.bytes);
    ResourceDownloader::WriteToFile((DownloadDir() / VelGlobal::VersionFileName).string(),
                                    VersionText(files));
  }
  // Every entry of the local list that carries the version `files` give it names a file with
  // exactly those bytes; returns how many do.
  static std::size_t RecordedAndWhole(const std::vector<PackFile>& files) {
    const data::OrnLanguage local = LocalVersions();
    std::size_t recorded = 0;
    for (const PackFile& f : files) {
      const std::string* version = local.Find(f.path);
      if (version == nullptr || *version != f.version) continue;
      ++recorded;
      const std::string bytes = ReadFile(DownloadDir() / f.path);
      EXPECT_TRUE(bytes == f.bytes) << f.path << " recorded but not whole: " << bytes.size()
                                    << " bytes of " << f.bytes.size();
    }
    return recorded;
  }

  // Packs made by the pack builder, one art pack per name holding `size` incompressible bytes
  // that depend on the name and `version`, each tagged with its MD5 as a built list tags it.
  std::vector<PackFile> Packs(const std::vector<std::string>& names, std::size_t size,
                              const std::string& version) {
    const std::filesystem::path project = folder_.path() / ("project-" + version);
    std::string map = R"({"packs": [)";
    for (const std::string& name : names) {
      std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>{}(name + version)));
      std::string bytes(size, '\0');
      for (char& c : bytes) c = static_cast<char>(random());
      WriteFile(project / "client/Assets/Arts" / name / "data.bytes", bytes);
      map += std::string(map.back() == '[' ? "" : ",") + R"({"name": ")" + name +
             R"(", "folders": ["Assets/Arts/)" + name + R"("]})";
    }
    WriteFile(project / "packs.json", map + "]}");
    resources::PackBuilder::Options options;
    options.project = project;
    options.output = folder_.path() / ("built-" + version);
    options.platform = VelGlobal::platformName;
    options.key = VelGlobal::AssetBundlesSecret();
    const resources::PackBuilder::Result built = resources::PackBuilder::Build(options);
    EXPECT_TRUE(built.ok()) << built.error;
    std::vector<PackFile> files;
    for (const std::string& name : names) {
      const auto pack = std::find_if(built.packs.begin(), built.packs.end(),
                                     [&](const auto& p) { return p.name == name; });
      if (pack == built.packs.end()) continue;
      files.push_back({name, pack->md5, ReadFile(options.output / name)});
    }
    EXPECT_EQ(files.size(), names.size());
    return files;
  }
  std::vector<PackFile> Packs(int count, std::size_t size, const std::string& version) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("pack" + std::to_string(i));
    return Packs(names, size, version);
  }
  // How many of `files` the local list names and decrypt and open as packs; each listed one that
  // does not is reported.
  static std::size_t ListedPacksThatOpen(const std::vector<PackFile>& files) {
    const data::OrnLanguage local = LocalVersions();
    std::size_t opened = 0;
    for (const PackFile& f : files) {
      if (local.Find(f.path) == nullptr) continue;
      std::vector<std::uint8_t> plain;
      std::string error;
      if (engine::PackFile::Read((DownloadDir() / f.path).string(), VelGlobal::AssetBundlesSecret(),
                                 plain, error) &&
          engine::AssetBundle::LoadFromMemory(std::move(plain), f.path, error) != nullptr) {
        ++opened;
      } else {
        ADD_FAILURE() << f.path << " listed but does not open: " << error;
      }
    }
    return opened;
  }
  // The packs being replaced left the list when the run began: only the `recorded` new packs are
  // listed, each opens, and every file holds whole old or whole new bytes.
  static void ExpectListedNewAndNothingTorn(const std::vector<PackFile>& old,
                                            const std::vector<PackFile>& remote,
                                            std::size_t recorded) {
    EXPECT_EQ(LocalVersions().Entries().size(), recorded);
    EXPECT_EQ(ListedPacksThatOpen(remote), recorded);
    for (std::size_t i = 0; i < old.size(); ++i) {
      const std::string bytes = ReadFile(DownloadDir() / old[i].path);
      EXPECT_TRUE(bytes == old[i].bytes || bytes == remote[i].bytes) << old[i].path << " torn";
    }
  }
  static std::vector<std::string> TemporaryFiles() {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DownloadDir())) {
      if (data::FileBytes::IsTemporaryName(entry.path().filename().string()))
        found.push_back(entry.path().lexically_relative(DownloadDir()).generic_string());
    }
    return found;
  }

  std::shared_ptr<StepRecorder> analytics_ = std::make_shared<StepRecorder>();
  int runs_ = 0;
  std::vector<std::pair<int, bool>> reports_;  // (run, success) of every report
  std::optional<bool> result_;
  std::int64_t resultFrame_ = -1;
};

TEST_F(ResourceDownloaderTest, FiveInFlightOneStartedPerFrameEachRecordedWhenWhole) {
  NginxServer server("location / { limit_rate 512k; }");
  UseServer(server);
  const std::vector<PackFile> remote = Packs(
      {"pack0", "pack1", "pack2", "ui/main", "pack3", "pack4", "pack5", "pack6", "pack7", "pack8"},
      48 * 1024, "v2");
  Publish(server, remote);

  Start();
  std::size_t maxInFlight = 0;
  std::size_t started = 0;
  const bool ended = FramesUntil([&] {
    if (result_) return true;
    const std::size_t nowStarted =
        downloader().inFlightCount() + downloader().finishedCount() + downloader().failedCount();
    EXPECT_LE(nowStarted, started + 1) << "more than one download started in a frame";
    started = nowStarted;
    maxInFlight = std::max(maxInFlight, downloader().inFlightCount());
    EXPECT_LE(downloader().inFlightCount(), ResourceDownloader::maxRequestCount);
    EXPECT_EQ(RecordedAndWhole(remote), downloader().finishedCount());
    return false;
  });
  ASSERT_TRUE(ended);
  EXPECT_TRUE(*result_);
  EXPECT_EQ(maxInFlight, ResourceDownloader::maxRequestCount);
  EXPECT_EQ(RecordedAndWhole(remote), remote.size());
  EXPECT_EQ(ReadFile(DownloadDir() / VelGlobal::VersionFileName),
            "\xEF\xBB\xBF" + VersionText(remote));

  std::vector<std::string> expected = {VelGlobal::VersionFileName};
  for (const PackFile& f : remote) expected.push_back(f.path);
  EXPECT_EQ(Fetched(server), expected);
  EXPECT_EQ(analytics_->steps, (std::vector<std::string>{"开始下载资源", "资源下载成功"}));
  EXPECT_EQ(downloader().GetRequestProgress(), 0.0f);
}

TEST_F(ResourceDownloaderTest, OnlyChangedFilesAreFetchedAndLocalOnlyFilesStay) {
  NginxServer server;
  UseServer(server);
  const std::vector<PackFile> old = {{"Android", "m1", "manifest 1"},
                                     {"same", "s1", "same bytes"},
                                     {"changed", "c1", "old bytes"},
                                     {"localonly", "l1", "kept"}};
  SeedLocal(old);
  WriteFile(DownloadDir() / "unlisted", "on disk, not in the local list");
  const std::vector<PackFile> remote = {{"Android", "m2", "manifest 2"},
                                        {"same", "s1", "same bytes"},
                                        {"changed", "c2", "new bytes"},
                                        {"unlisted", "n1", "fetched although on disk"}};
  Publish(server, remote);

  testsupport::LogCapture log;
  EXPECT_EQ(Run(), std::optional<bool>(true));
  EXPECT_EQ(Fetched(server),
            (std::vector<std::string>{"version.txt", "Android", "changed", "unlisted"}));
  EXPECT_EQ(RecordedAndWhole(remote), remote.size());
  EXPECT_EQ(ReadFile(DownloadDir() / "localonly"), "kept");
  EXPECT_EQ(*LocalVersions().Find("localonly"), "l1");
  EXPECT_TRUE(log.Contains("开始下载资源  3"));
  EXPECT_TRUE(log.Contains("全部更新资源下载完成"));
  EXPECT_TRUE(log.Contains("资源下载结束>>>>"));
}

TEST_F(ResourceDownloaderTest, IdenticalListsSucceedInTheFrameTheListArrives) {
  NginxServer server;
  UseServer(server);
  const std::vector<PackFile> files = Packs(3, 100, "v1");
  SeedLocal(files);
  Publish(server, files);
  std::int64_t parsedFrame = -1;
  const int handler = engine::Log::AddHandler([&](std::string_view message, auto, auto) {
    if (message == "开始下载资源  0") parsedFrame = engine().time().frameCount();
  });
  const auto outcome = Run();
  engine::Log::RemoveHandler(handler);
  EXPECT_EQ(outcome, std::optional<bool>(true));
  EXPECT_GT(parsedFrame, 0);
  EXPECT_EQ(resultFrame_, parsedFrame);
  EXPECT_EQ(Fetched(server), std::vector<std::string>{"version.txt"});
}

TEST_F(ResourceDownloaderTest, VersionFileNotFetchedChangesNothing) {
  SeedLocal(Packs(2, 10, "v1"));
  const std::string before = ReadFile(DownloadDir() / VelGlobal::VersionFileName);
  NginxServer server;  // no version file: 404
  HttpPeer closed(HttpPeer::Echo);
  const std::string refused = closed.Url();
  for (const std::string& base : {server.Url(), std::string("http://127.0.0.1:1/")}) {
    SCOPED_TRACE(base);
    VelGlobal::m_baseDownloadResourceURL = base;
    testsupport::LogCapture log;
    EXPECT_EQ(Run(), std::optional<bool>(false));
    EXPECT_TRUE(log.Contains("请求资源版本文件失败:" + base));
    EXPECT_TRUE(log.Contains("资源下载结束>>>>"));
    EXPECT_EQ(ReadFile(DownloadDir() / VelGlobal::VersionFileName), before);
  }
}

TEST_F(ResourceDownloaderTest, FailedFileFailsTheRunAndIsTheOnlyOneFetchedNext) {
  // The missing file answers slowly, so the others are whole before its 404 arrives.
  NginxServer server(
      "location / { error_page 404 /slow404.html; }\n"
      "    location = /slow404.html { internal; limit_rate 64k; }");
  server.Write("slow404.html", Pattern(24 * 1024, 5));
  UseServer(server);
  std::vector<PackFile> remote = Packs(3, 1000, "v2");
  remote.push_back({"late", "t1", "arrives on the second run"});
  Publish(server, remote);
  std::filesystem::remove(server.root() / (ServerDir() + "late"));

  testsupport::LogCapture log;
  EXPECT_EQ(Run(), std::optional<bool>(false));
  EXPECT_EQ(RecordedAndWhole(remote), 3u);
  EXPECT_FALSE(std::filesystem::exists(DownloadDir() / "late"));
  EXPECT_TRUE(log.Contains("资源下载失败   " + server.Url(ServerDir() + "late?t=")));
  EXPECT_TRUE(log.Contains("有部分资源下载失败   0  0  3  1"));
  EXPECT_EQ(analytics_->steps, (std::vector<std::string>{"开始下载资源", "资源下载失败"}));

  server.Write(ServerDir() + "late", remote.back().bytes);
  const std::size_t before = Fetched(server).size();
  EXPECT_EQ(Run(), std::optional<bool>(true));
  const std::vector<std::string> all = Fetched(server);
  EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()),
            (std::vector<std::string>{"version.txt", "late"}));
  EXPECT_EQ(RecordedAndWhole(remote), remote.size());
}

TEST_F(ResourceDownloaderTest, PathsLeavingTheDownloadFolderAreRefused) {
  NginxServer server;
  UseServer(server);
  server.Write(ServerDir() + "good", "good bytes");
  server.Write("x", "outside");
  server.Write(ServerDir() + VelGlobal::VersionFileName,
               "../../x = 1\n/etc/x = 1\na\\b = 1\na//b = 1\n./c = 1\nsub/ = 1\nversion.txt = "
               "1\ngood = 1\n");
  testsupport::LogCapture log;
  EXPECT_EQ(Run(), std::optional<bool>(false));
  EXPECT_EQ(Fetched(server), (std::vector<std::string>{"version.txt", "good"}));
  EXPECT_EQ(ReadFile(DownloadDir() / "good"), "good bytes");
  EXPECT_EQ(LocalVersions().Entries(), (std::vector<data::OrnLanguage::Entry>{{"good", "1"}}));
  EXPECT_TRUE(log.Contains("\"../../x\" refused"));
  EXPECT_TRUE(log.Contains("有部分资源下载失败   0  0  1  7"));
  // Nothing was written anywhere but the download folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.path())) {
    if (!entry.is_regular_file()) continue;
    const auto relative = std::filesystem::relative(entry.path(), DownloadDir());
    EXPECT_FALSE(relative.empty() || *relative.begin() == "..") << entry.path();
  }
}

TEST_F(ResourceDownloaderTest, ServerLostMidwayLeavesOnlyWholeFilesAndTheNextRunFinishes) {
  const std::vector<PackFile> old = Packs(6, 64 * 1024, "v1");
  SeedLocal(old);
  const std::vector<PackFile> remote = Packs(6, 64 * 1024, "v2");
  NginxServer server("location / { limit_rate 256k; }");
  UseServer(server);
  Publish(server, remote);

  Start();
  ASSERT_TRUE(FramesUntil([&] { return downloader().finishedCount() >= 1; }));
  server.Kill();
  ASSERT_TRUE(FramesUntil([&] { return result_.has_value(); }));
  EXPECT_FALSE(*result_);
  const std::size_t recorded = RecordedAndWhole(remote);
  EXPECT_LT(recorded, remote.size());
  ExpectListedNewAndNothingTorn(old, remote, recorded);

  server.Start();
  EXPECT_EQ(Run(), std::optional<bool>(true));
  EXPECT_EQ(RecordedAndWhole(remote), remote.size());
}

TEST_F(ResourceDownloaderTest, KilledProcessLeavesAnInstallTheNextRunCompletes) {
  const std::vector<PackFile> old = Packs(10, 64 * 1024, "v1");
  SeedLocal(old);
  const std::vector<PackFile> remote = Packs(10, 64 * 1024, "v2");
  NginxServer server("location / { limit_rate 512k; }");
  UseServer(server);
  Publish(server, remote);

  // The child updates until killed; the parent has not started any thread yet.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Start();
    FramesUntil([&] { return result_.has_value(); });
    ::_exit(0);
  }
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (RecordedAndWhole(remote) < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
  const std::size_t newAtKill = RecordedAndWhole(remote);
  EXPECT_GE(newAtKill, 2u);
  EXPECT_LT(newAtKill, remote.size());
  ExpectListedNewAndNothingTorn(old, remote, newAtKill);
  // What a write killed part-way leaves goes with the next run; a listed file stays.
  WriteFile(DownloadDir() / "pack3.tmp4242", "torn");
  WriteFile(DownloadDir() / "ui/main.tmp7", "torn");
  WriteFile(DownloadDir() / "kept.tmp9", "listed");
  ResourceDownloader::WriteToFile(
      (DownloadDir() / VelGlobal::VersionFileName).string(),
      data::OrnLanguage(ReadFile(DownloadDir() / VelGlobal::VersionFileName)).GetFormatString() +
          "kept.tmp9 = 1\n");

  const std::size_t before = Fetched(server).size();
  EXPECT_EQ(Run(), std::optional<bool>(true));
  EXPECT_EQ(RecordedAndWhole(remote), remote.size());
  EXPECT_EQ(ListedPacksThatOpen(remote), remote.size());
  EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{"kept.tmp9"});
  // Resumed: what was recorded before the kill is not fetched again.
  EXPECT_EQ(Fetched(server).size() - before, 1 + remote.size() - newAtKill);
}

TEST_F(ResourceDownloaderTest, RequestProgressCountsFinishedAndPartialFiles) {
  const std::string body(1000, 'p');
  std::string list = "a = 1\nb = 1\n";
  HttpPeer peer([&](const std::string& request) {
    const std::string path = HttpPeer::PathOf(request);
    if (path.find("version.txt") != std::string::npos)
      return HttpPeer::Answer{HttpPeer::Response(200, list)};
    if (path.find("/done") != std::string::npos)
      return HttpPeer::Answer{HttpPeer::Response(200, body)};
    return HttpPeer::Answer{HttpPeer::Partial(body, 500), false};  // half, then silence
  });
  VelGlobal::m_baseDownloadResourceURL = peer.Url();
  const auto progressOnceHalf = [&](std::size_t requests) {
    // The web layer delivers without a frame, so no other download starts meanwhile.
    EXPECT_TRUE(peer.WaitForRequests(requests, 5s));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    float progress = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      engine().web().Deliver();
      progress = downloader().GetRequestProgress();
      if (progress > 0) break;
      std::this_thread::sleep_for(1ms);
    }
    return progress;
  };

  Start();
  EXPECT_EQ(downloader().GetRequestProgress(), 0.0f);
  ASSERT_TRUE(FramesUntil([&] { return downloader().inFlightCount() == 1; }));
  EXPECT_FLOAT_EQ(progressOnceHalf(2), 0.25f);  // one of two files at 50%

  list = "a = 1\n";
  Start();
  ASSERT_TRUE(FramesUntil([&] { return downloader().inFlightCount() == 1; }));
  EXPECT_FLOAT_EQ(progressOnceHalf(4), 0.5f);  // a single file: its own progress

  list = "done = 1\nb = 1\n";
  Start();
  ASSERT_TRUE(FramesUntil([&] { return downloader().inFlightCount() == 1; }));
  ASSERT_TRUE(FramesUntil([&] { return downloader().finishedCount() == 1; }));
  ASSERT_TRUE(FramesUntil([&] { return downloader().inFlightCount() == 1; }));
  EXPECT_FLOAT_EQ(progressOnceHalf(7), 0.75f);
  // Each new update ended the one before it as failed.
  EXPECT_EQ(reports_, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}}));
}

TEST_F(ResourceDownloaderTest, WriteToFileReplacesWithAMarkedText) {
  const std::filesystem::path path = folder_.path() / "list.txt";
  WriteFile(path, "a much longer old text that must go entirely");
  ResourceDownloader::WriteToFile(path.string(), "k = v\n");
  EXPECT_EQ(ReadFile(path), "\xEF\xBB\xBFk = v\n");
  EXPECT_THROW(ResourceDownloader::WriteToFile((folder_.path() / "none/x").string(), "k"),
               std::system_error);
}

}  // namespace
}  // namespace resourcestest
