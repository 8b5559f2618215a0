/*
 * Checks the downloader that brings a client's packs up to a server's version list, by running it
 * for real against a local nginx or a scripted HTTP peer and then reading the download folder. A
 * test seeds an installed state, publishes a remote one, starts an update and steps frames until
 * the callback reports. The verdict comes from three places: the files and local list on disk, the
 * requests the server saw, and the log. The rule behind most tests is that a listed pack is whole
 * under its listed tag, however the run ended. Several tests then run again, to show that the next
 * update finishes the work.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>

#include "HttpPeer.h"
#include "LogCapture.h"
#include "Md5.h"
#include "SigningKeys.h"
#include "UpdateFixture.h"
#include "data/FileBytes.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/PackCipher.h"
#include "engine/resources/PackFile.h"
#include "engine/web/WebRequests.h"
#include "host/AnalyticsEvents.h"
#include "resources/PackBuilder.h"
#include "resources/ResourceDownloader.h"
#include "resources/VersionListSigner.h"

namespace resourcestest {
namespace {

using resources::ResourceDownloader;
using testsupport::HttpPeer;
using testsupport::NginxServer;

// Keeps the argument of each install step event in arrival order, so a test can compare the whole
// sequence. Other events, and step events without exactly one argument, are dropped.
class StepRecorder : public host::AnalyticsEvents {
 public:
  void OnEvent(std::string_view actionId, std::span<const std::string> list) override {
    if (actionId == kInstallStepEvent && list.size() == 1) steps.push_back(list[0]);
  }
  std::vector<std::string> steps;
};

// Runs updates one after another on the engine's downloader and remembers what they reported.
// Starting a run clears `result_` and `resultFrame_`, while `reports_` keeps growing over the
// whole test, so it also shows how superseded runs ended.
class ResourceDownloaderTest : public UpdateFixture {
 protected:
  // `analytics_` has a default initializer, so the recorder already exists when this body installs
  // it.
  ResourceDownloaderTest() { host::AnalyticsEvents::Install(analytics_); }
  ~ResourceDownloaderTest() override { host::AnalyticsEvents::Install(nullptr); }

  ResourceDownloader& downloader() { return ResourceDownloader::GetInstance(engine()); }

  // Starts one update; `result` is set when it reports.
  void Start() {
    // The callback captures the number of its own run. A test may start a new update while the old
    // one is under way, and the old one's late report must not be taken for the new one's result.
    const int run = ++runs_;
    result_.reset();
    resultFrame_ = -1;
    downloader().StartTask(downloader().UpdateResources([this, run](bool success) {
      reports_.emplace_back(run, success);
      // The report is already in `reports_` here; only the newest run goes on to set `result_`.
      if (run != runs_) return;
      // ASSERT leaves only the callback, so after a second report the first result stands and the
      // test is marked as failed.
      ASSERT_FALSE(result_.has_value()) << "reported twice";
      result_ = success;
      resultFrame_ = engine().time().frameCount();
    }));
  }
  // The result stays empty if the run does not report before the frames run out. Callers therefore
  // compare with `std::optional<bool>(true)` or `(false)` instead of dereferencing it.
  std::optional<bool> Run() {
    Start();
    EXPECT_TRUE(FramesUntil([&] { return result_.has_value(); }));
    return result_;
  }
  // Makes `files` the installed state by writing the bytes directly and replacing the list. Other
  // files in the folder stay, which lets a test have files on disk that the list does not name.
  static void SeedLocal(const std::vector<PackFile>& files) {
    for (const PackFile& f : files) WriteFile(DownloadDir() / f.path, f.bytes);
    ResourceDownloader::WriteToFile((DownloadDir() / VelGlobal::VersionFileName).string(),
                                    VersionText(files));
  }
  // Every entry of the local list that carries the version `files` give it names a file with
  // exactly those bytes; returns how many do.
  static std::size_t RecordedAndWhole(const std::vector<PackFile>& files) {
    // The list is read before the files. A process may be updating the folder meanwhile, and a
    // pack is listed under its new version only once its file is whole, so this order cannot see a
    // new tag with old bytes.
    const data::OrnLanguage local = LocalVersions();
    std::size_t recorded = 0;
    for (const PackFile& f : files) {
      const std::string* version = local.Find(f.path);
      // A pack that is unlisted or listed under another version is not an error here, it just does
      // not count. One with the right tag and wrong bytes counts and also fails the test.
      if (version == nullptr || *version != f.version) continue;
      ++recorded;
      const std::string bytes = ReadFile(DownloadDir() / f.path);
      EXPECT_TRUE(bytes == f.bytes) << f.path << " recorded but not whole: " << bytes.size()
                                    << " bytes of " << f.bytes.size();
    }
    return recorded;
  }

  // Packs made by the pack builder, one art pack per name holding `size` incompressible bytes
  // that depend on the name and `version`, each tagged with its MD5 as a built list tags it,
  // then the manifest pack.
  std::vector<PackFile> Packs(const std::vector<std::string>& names, std::size_t size,
                              const std::string& version) {
    // Each version has its own project and output folder, so building "v2" leaves the files of
    // "v1" alone.
    const std::filesystem::path project = folder_.path() / ("project-" + version);
    std::string map = R"({"packs": [)";
    for (const std::string& name : names) {
      // Seeding from name and version makes the content repeatable within a process, so two calls
      // with the same arguments give the same packs, while "v1" and "v2" of one name differ.
      std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>{}(name + version)));
      std::string bytes(size, '\0');
      for (char& c : bytes) c = static_cast<char>(random());
      WriteFile(project / "client/Assets/Arts" / name / "data.bytes", bytes);
      // The text ends in '[' only before the first entry, so every later one gets a comma. For "a"
      // and "b" the list reads {"name": "a", ...},{"name": "b", ...} and is closed after the loop.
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
    std::vector<std::string> wanted = names;
    // The manifest pack goes last, so the result follows the order of `names` with the manifest
    // behind it. Tests rely on this when they index: after Packs(3, ...) element 3 is the
    // manifest.
    wanted.push_back(VelGlobal::platformName);
    for (const std::string& name : wanted) {
      const auto pack = std::find_if(built.packs.begin(), built.packs.end(),
                                     [&](const auto& p) { return p.name == name; });
      // A pack the builder did not make is skipped so that its iterator is not dereferenced; the
      // size check after the loop then reports the gap.
      if (pack == built.packs.end()) continue;
      files.push_back({name, pack->md5, ReadFile(options.output / name)});
    }
    EXPECT_EQ(files.size(), wanted.size());
    return files;
  }
  // Gives `count` + 1 files: pack0 up to pack(count - 1), then the manifest pack.
  std::vector<PackFile> Packs(int count, std::size_t size, const std::string& version) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("pack" + std::to_string(i));
    return Packs(names, size, version);
  }
  // How many of `files` the local list names and decrypt and open as packs; each listed one that
  // does not is reported.
  static std::size_t ListedPacksThatOpen(const std::vector<PackFile>& files) {
    // Compares no versions: a pack listed under its old tag counts as well, provided its file
    // decrypts and opens.
    const data::OrnLanguage local = LocalVersions();
    std::size_t opened = 0;
    for (const PackFile& f : files) {
      if (local.Find(f.path) == nullptr) continue;
      std::vector<std::uint8_t> plain;
      std::string error;
      // The order matters: Read fills `plain` with the decrypted bytes, and only if that succeeds
      // does LoadFromMemory take them over. `error` tells which of the two steps failed.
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
  // After a run cut off part-way: every listed pack holds exactly the version it is listed under
  // (a pack leaves the list only while its file is being replaced), at least `recorded` of them
  // the new one, and every file holds whole old or whole new bytes.
  static void ExpectListedWholeAndNothingTorn(const std::vector<PackFile>& old,
                                              const std::vector<PackFile>& remote,
                                              std::size_t recorded) {
    // `old` and `remote` must name the same paths in the same order, since one index is used for
    // both. Two calls of Packs with the same names give that.
    const data::OrnLanguage local = LocalVersions();
    std::size_t listedNew = 0;
    for (std::size_t i = 0; i < old.size(); ++i) {
      const std::string bytes = ReadFile(DownloadDir() / old[i].path);
      // This holds for unlisted packs too: a pack may be missing from the list, but its file must
      // still be entirely one version or the other.
      EXPECT_TRUE(bytes == old[i].bytes || bytes == remote[i].bytes) << old[i].path << " torn";
      const std::string* listed = local.Find(old[i].path);
      if (listed == nullptr) continue;
      // The new version is tested first, so a pack whose tag is the same in both lists counts as
      // new. The manifest pack is such a case, because the same packs make the same manifest.
      if (*listed == remote[i].version) {
        ++listedNew;
        EXPECT_TRUE(bytes == remote[i].bytes) << old[i].path << " listed new, holds old";
      } else {
        EXPECT_EQ(*listed, old[i].version) << old[i].path;
        EXPECT_TRUE(bytes == old[i].bytes) << old[i].path << " listed old, holds new";
      }
    }
    EXPECT_GE(listedNew, recorded);
    // Equal counts mean that every listed pack opens and also that the list names nothing outside
    // `remote`.
    EXPECT_EQ(ListedPacksThatOpen(remote), local.Entries().size());
  }
  // Every file under the download folder with its bytes.
  static std::map<std::string, std::string> Installed() {
    // The map includes the version list and any temporary file, so comparing two of these maps
    // shows any file added, removed or changed in between.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DownloadDir())) {
      if (entry.is_regular_file())
        files[entry.path().lexically_relative(DownloadDir()).generic_string()] =
            ReadFile(entry.path());
    }
    return files;
  }
  // Judges by file name alone and includes subfolders. Whether the list names the file plays no
  // part, so a listed file with such a name is returned too.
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
  // Empty until the newest run reports, which is what the frame loops wait for.
  std::optional<bool> result_;
  // Frame in which the newest run reported, or -1 before that.
  std::int64_t resultFrame_ = -1;
};

// At this rate a 48 KiB pack takes about a tenth of a second (48 / 512), long enough for several
// downloads to overlap. Without the limit a local server could finish each file before the next
// one starts, and the count in flight might not reach its maximum.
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
    // The sum covers a download in whichever state it is, so it grows only when one is started.
    // Watching the in-flight count alone would miss a start that falls in the same frame as a
    // finish.
    const std::size_t nowStarted = downloader().inFlightCount() + downloader().writingCount() +
                                   downloader().finishedCount() + downloader().failedCount();
    EXPECT_LE(nowStarted, started + 1) << "more than one download started in a frame";
    started = nowStarted;
    maxInFlight = std::max(maxInFlight, downloader().inFlightCount());
    EXPECT_LE(downloader().inFlightCount(), ResourceDownloader::maxRequestCount);
    // The writer may have recorded more than this frame has seen; never fewer.
    EXPECT_GE(RecordedAndWhole(remote), downloader().finishedCount());
    return false;
  });
  ASSERT_TRUE(ended);
  EXPECT_TRUE(*result_);
  EXPECT_EQ(maxInFlight, ResourceDownloader::maxRequestCount);
  EXPECT_EQ(RecordedAndWhole(remote), remote.size());
  // Files are recorded, and the server logs them, as they finish: the small manifest pack may
  // overtake the packs started before it.
  std::vector<PackFile> recorded = remote;
  // The local list is in the order in which packs finished, which differs from run to run. The
  // expected packs are sorted by their position in it, so that the file can be compared byte for
  // byte, including the byte order mark at its start.
  const data::OrnLanguage local = LocalVersions();
  std::sort(recorded.begin(), recorded.end(), [&](const PackFile& a, const PackFile& b) {
    return std::find(local.Entries().begin(), local.Entries().end(), std::pair(a.path, a.version)) <
           std::find(local.Entries().begin(), local.Entries().end(), std::pair(b.path, b.version));
  });
  EXPECT_EQ(ReadFile(DownloadDir() / VelGlobal::VersionFileName),
            "\xEF\xBB\xBF" + VersionText(recorded));

  // The version list has to be the first request, because it decides the others. It is checked and
  // removed before sorting, and the packs are then compared without regard to order. No patch list
  // is expected, since no older pack was installed.
  std::vector<std::string> fetched = Fetched(server);
  ASSERT_FALSE(fetched.empty());
  EXPECT_EQ(fetched.front(), VelGlobal::VersionFileName);
  std::vector<std::string> expected;
  for (const PackFile& f : remote) expected.push_back(f.path);
  fetched.erase(fetched.begin());
  std::sort(fetched.begin(), fetched.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(fetched, expected);
  EXPECT_EQ(analytics_->steps, (std::vector<std::string>{"开始下载资源", "资源下载成功"}));
  EXPECT_EQ(downloader().GetRequestProgress(), 0.0f);
}

// Four situations in one run: "same" has an equal tag and is left alone, "changed" and the
// manifest have new tags, "localonly" is unknown to the server and stays, and "unlisted" is on
// disk but not in the local list, so it counts as not installed.
TEST_F(ResourceDownloaderTest, OnlyChangedFilesAreFetchedAndLocalOnlyFilesStay) {
  NginxServer server;
  UseServer(server);
  const std::vector<PackFile> old = {
      TextPack("Android", "m1", "manifest 1"), TextPack("same", "s1", "same bytes"),
      TextPack("changed", "c1", "old bytes"), TextPack("localonly", "l1", "kept")};
  SeedLocal(old);
  WriteFile(DownloadDir() / "unlisted", "on disk, not in the local list");
  const std::vector<PackFile> remote = {TextPack("Android", "m2", "manifest 2"),
                                        TextPack("same", "s1", "same bytes"),
                                        TextPack("changed", "c2", "new bytes"),
                                        TextPack("unlisted", "n1", "fetched although on disk")};
  Publish(server, remote);

  testsupport::LogCapture log;
  EXPECT_EQ(Run(), std::optional<bool>(true));
  EXPECT_EQ(FetchedPacksSorted(server),
            (std::vector<std::string>{"version.txt", "Android", "changed", "unlisted"}));
  EXPECT_EQ(RecordedAndWhole(remote), remote.size());
  EXPECT_EQ(ReadFile(DownloadDir() / "localonly"), old[3].bytes);
  EXPECT_EQ(*LocalVersions().Find("localonly"), "l1");
  // The number is the count of packs to fetch: Android, changed and unlisted.
  EXPECT_TRUE(log.Contains("开始下载资源  3"));
  EXPECT_TRUE(log.Contains("全部更新资源下载完成"));
  EXPECT_TRUE(log.Contains("资源下载结束>>>>"));
}

// With nothing to fetch, the run must report in the very frame in which it works out that count,
// without waiting for another one.
TEST_F(ResourceDownloaderTest, IdenticalListsSucceedInTheFrameTheListArrives) {
  NginxServer server;
  UseServer(server);
  const std::vector<PackFile> files = Packs(3, 100, "v1");
  SeedLocal(files);
  Publish(server, files);
  std::int64_t parsedFrame = -1;
  // The message with a count of 0 marks the frame in which the lists were compared. The handler
  // writes to a local variable by reference, so it is removed before that variable goes out of
  // scope.
  const int handler = engine::Log::AddHandler([&](std::string_view message, auto, auto) {
    if (message == "开始下载资源  0") parsedFrame = engine().time().frameCount();
  });
  const auto outcome = Run();
  engine::Log::RemoveHandler(handler);
  EXPECT_EQ(outcome, std::optional<bool>(true));
  // Rules out the initial -1. Without this, a message that was not logged would show up only as a
  // confusing mismatch of frames.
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
  // Two ways to get no list: a server that answers 404, and an address where the connection itself
  // fails. Both must end the run as failed and leave the local list untouched byte for byte.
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

// One missing file must not hold back the others: they are installed and recorded although the run
// fails, so the next run has only the missing one left.
TEST_F(ResourceDownloaderTest, FailedFileFailsTheRunAndIsTheOnlyOneFetchedNext) {
  // The missing file answers slowly, so the others are whole before its 404 arrives.
  NginxServer server(
      "location / { error_page 404 /slow404.html; }\n"
      "    location = /slow404.html { internal; limit_rate 64k; }");
  // 24 KiB at 64 KiB per second keeps the 404 answer going for about 0.4 seconds.
  server.Write("slow404.html", Pattern(24 * 1024, 5));
  UseServer(server);
  std::vector<PackFile> remote = Packs(3, 1000, "v2");
  remote.push_back(TextPack("late", "t1", "arrives on the second run"));
  Publish(server, remote);
  // Publish has already put "late" in the version list, so removing only the file leaves a list
  // that promises a pack the server cannot give.
  std::filesystem::remove(server.root() / (ServerDir() + "late"));

  testsupport::LogCapture log;
  EXPECT_EQ(Run(), std::optional<bool>(false));
  EXPECT_EQ(RecordedAndWhole(remote), 4u);
  EXPECT_FALSE(std::filesystem::exists(DownloadDir() / "late"));
  EXPECT_TRUE(log.Contains("资源下载失败   " + server.Url(ServerDir() + "late?t=")));
  // The last two numbers are the finished and the failed downloads: three packs and the manifest
  // arrived, "late" did not.
  EXPECT_TRUE(log.Contains("有部分资源下载失败   0  0  4  1"));
  EXPECT_EQ(analytics_->steps, (std::vector<std::string>{"开始下载资源", "资源下载失败"}));

  server.Write(ServerDir() + "late", remote.back().bytes);
  // The server's log runs on over both runs, so the requests of the second are those behind this
  // count.
  const std::size_t before = Fetched(server).size();
  EXPECT_EQ(Run(), std::optional<bool>(true));
  const std::vector<std::string> all = Fetched(server);
  EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()),
            (std::vector<std::string>{"version.txt", "late"}));
  EXPECT_EQ(RecordedAndWhole(remote), remote.size());
}

// A failed run leaves each pack it did not replace listed under its old tag, the manifest pack
// too (its tag is the resource version scripts read), so a server back on the old list has
// nothing to send for them.
TEST_F(ResourceDownloaderTest, PacksAFailedRunDidNotReplaceKeepTheirOldTags) {
  const std::vector<PackFile> old = Packs(3, 1000, "v1");  // pack0, pack1, pack2, Android
  SeedLocal(old);
  std::vector<PackFile> remote = Packs(3, 1000, "v2");
  remote[3].version = "manifest 2";  // the same packs make the same manifest
  NginxServer server;
  UseServer(server);
  Publish(server, remote);
  for (const std::string& missing : {"pack0", "Android"})
    std::filesystem::remove(server.root() / (ServerDir() + missing));

  EXPECT_EQ(Run(), std::optional<bool>(false));
  const data::OrnLanguage local = LocalVersions();
  ASSERT_EQ(local.Entries().size(), old.size());
  // Which of pack1 and pack2 were replaced before the run ended is left open. The test takes it
  // from the list, checks that the bytes agree with it, and builds the expected requests of the
  // second run from it.
  std::vector<std::string> replaced;
  for (std::size_t i = 0; i < old.size(); ++i) {
    const std::string* listed = local.Find(old[i].path);
    ASSERT_NE(listed, nullptr) << old[i].path;
    // The tag picks the version whose bytes must be on disk. `held` refers to an element of one of
    // the two vectors, so comparing addresses below tells which one it was.
    const PackFile& held = *listed == remote[i].version ? remote[i] : old[i];
    EXPECT_EQ(*listed, held.version) << old[i].path;
    EXPECT_TRUE(ReadFile(DownloadDir() / old[i].path) == held.bytes) << old[i].path;
    if (&held == &remote[i]) replaced.push_back(old[i].path);
  }
  EXPECT_EQ(*local.Find("pack0"), old[0].version);
  EXPECT_EQ(*local.Find(VelGlobal::platformName), old[3].version);

  Publish(server, old);
  const std::size_t before = Fetched(server).size();
  EXPECT_EQ(Run(), std::optional<bool>(true));
  const std::vector<std::string> all = Fetched(server);
  std::vector<std::string> fetched(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  // The version list stays in front and only the rest is sorted. If pack1 and pack2 had been
  // replaced, both sides read version.txt, pack1, pack2, patches.txt. If nothing had been
  // replaced, only version.txt is requested.
  std::sort(fetched.begin() + 1, fetched.end());
  if (!replaced.empty()) replaced.push_back("patches.txt");  // looked up for them
  std::sort(replaced.begin(), replaced.end());
  replaced.insert(replaced.begin(), VelGlobal::VersionFileName);
  EXPECT_EQ(fetched, replaced);
  EXPECT_EQ(RecordedAndWhole(old), old.size());
}

// An installed pack whose file does not open is no longer installed, although its tag is
// current: the run fetches it again; where the server cannot give it, the run fails naming it
// and the pack stays unlisted, so every later run tries again.
TEST_F(ResourceDownloaderTest, InstalledPacksThatDoNotOpenAreFetchedAgain) {
  NginxServer server;
  UseServer(server);
  const std::vector<PackFile> files = Packs(2, 5000, "v1");  // pack0, pack1, Android
  Publish(server, files);
  // Changes the file behind the list's back: the tag stays current, so comparing the lists alone
  // would find nothing to do.
  const auto damage = [&](const std::string& path, std::string bytes) {
    WriteFile(DownloadDir() / path, bytes);
  };
  const std::string& pack0 = files[0].bytes;
  struct Case {
    std::string name;
    std::string path;
    std::function<void()> spoil;
  };
  // The cut at a cipher block leaves a length that is valid for the cipher, so a check of the
  // length would not find it. The manifest case keeps the length as well and replaces the content.
  const std::vector<Case> cases = {
      {"cut short", "pack0", [&] { damage("pack0", pack0.substr(0, pack0.size() - 100)); }},
      {"cut at a cipher block", "pack0",
       [&] { damage("pack0", pack0.substr(0, pack0.size() - 64)); }},
      {"emptied", "pack0", [&] { damage("pack0", ""); }},
      {"missing", "pack0", [&] { std::filesystem::remove(DownloadDir() / "pack0"); }},
      {"a manifest pack that does not decrypt", VelGlobal::platformName,
       [&] { damage(VelGlobal::platformName, Pattern(files[2].bytes.size(), 3)); }},
  };
  // Seeding at the start of each case restores all three packs, so only the damage of this case is
  // present. The request check then proves that the undamaged packs were not fetched again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeedLocal(files);
    c.spoil();
    const std::size_t before = Fetched(server).size();
    testsupport::LogCapture log;
    EXPECT_EQ(Run(), std::optional<bool>(true));
    EXPECT_TRUE(log.Contains("Installed pack " + c.path + " does not open ("))
        << testing::PrintToString(log.Errors());
    const std::vector<std::string> all = Fetched(server);
    EXPECT_EQ(
        std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
        (std::vector<std::string>{"version.txt", c.path}));
    EXPECT_EQ(RecordedAndWhole(files), files.size());
  }

  // Now the server cannot replace the damaged pack. It must leave the list, because keeping its
  // current tag would make later runs take it for installed.
  SeedLocal(files);
  damage("pack1", files[1].bytes.substr(0, 1000));
  std::filesystem::remove(server.root() / (ServerDir() + "pack1"));
  testsupport::LogCapture log;
  EXPECT_EQ(Run(), std::optional<bool>(false));
  EXPECT_TRUE(log.Contains("Packs not installed: pack1"));
  EXPECT_EQ(LocalVersions().Find("pack1"), nullptr);
  EXPECT_EQ(RecordedAndWhole(files), files.size() - 1);
}

// The list holds nine names. Seven are refused for their form, among them the name of the version
// list itself, "good" is fetched, and "Android" already has its tag. Refused names count as
// failed, so the run fails although "good" is installed.
TEST_F(ResourceDownloaderTest, PathsLeavingTheDownloadFolderAreRefused) {
  NginxServer server;
  UseServer(server);
  const PackFile good = TextPack("good", "1", "good bytes");
  server.Write(ServerDir() + "good", good.bytes);
  // A file that really exists outside the version folder, as something a path climbing out of it
  // could reach.
  server.Write("x", "outside");
  server.Write(ServerDir() + VelGlobal::VersionFileName,
               "../../x = 1\n/etc/x = 1\na\\b = 1\na//b = 1\n./c = 1\nsub/ = 1\nversion.txt = "
               "1\ngood = 1\nAndroid = 1\n");
  SeedLocal({TextPack("Android", "1", "manifest")});
  testsupport::LogCapture log;
  EXPECT_EQ(Run(), std::optional<bool>(false));
  // Refused names are not even requested.
  EXPECT_EQ(Fetched(server), (std::vector<std::string>{"version.txt", "good"}));
  EXPECT_EQ(ReadFile(DownloadDir() / "good"), good.bytes);
  EXPECT_EQ(LocalVersions().Entries(),
            (std::vector<data::OrnLanguage::Entry>{{"Android", "1"}, {"good", "1"}}));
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
  // Five files are fetched at a time and all take a second at this rate, so the sixth starts
  // when the first is done and is still under way a second later when the server goes.
  const std::vector<PackFile> old = Packs(6, 256 * 1024, "v1");
  SeedLocal(old);
  const std::vector<PackFile> remote = Packs(6, 256 * 1024, "v2");
  NginxServer server("location / { limit_rate 256k; }");
  UseServer(server);
  Publish(server, remote);

  Start();
  // Waiting for the first finished file makes sure that the server goes while some packs are
  // already new and others are not.
  ASSERT_TRUE(FramesUntil([&] { return downloader().finishedCount() >= 1; }));
  server.Kill();
  ASSERT_TRUE(FramesUntil([&] { return result_.has_value(); }));
  EXPECT_FALSE(*result_);
  const std::size_t recorded = RecordedAndWhole(remote);
  EXPECT_LT(recorded, remote.size());
  ExpectListedWholeAndNothingTorn(old, remote, recorded);

  // Nothing is seeded again: the second run starts from exactly what the interrupted one left on
  // disk.
  server.Start();
  EXPECT_EQ(Run(), std::optional<bool>(true));
  EXPECT_EQ(RecordedAndWhole(remote), remote.size());
}

// A killed process gets no chance to tidy up, so this checks that the files and the list are
// consistent at any moment and not just after an orderly failure. At this rate a pack takes about
// an eighth of a second, which leaves time to kill the child part-way.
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
  // The child leaves through _exit, so it does not return into the test framework or run the
  // destructors of the objects it copied from the parent, which still uses its own.
  if (child == 0) {
    Start();
    FramesUntil([&] { return result_.has_value(); });
    ::_exit(0);
  }
  // The downloader's counters live in the child, so the parent can follow progress only through
  // the files. The manifest pack is the same in both versions and counts from the start, so 2
  // means that at least one pack has been replaced.
  testsupport::WaitUntil([&] { return RecordedAndWhole(remote) >= 2; }, 10s);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that got through its update exits normally. There would then have been no
  // interruption, and the checks below would prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
  // Counted again after the child is gone, because it may have recorded more packs between the
  // last poll and the signal.
  const std::size_t newAtKill = RecordedAndWhole(remote);
  EXPECT_GE(newAtKill, 2u);
  EXPECT_LT(newAtKill, remote.size());
  ExpectListedWholeAndNothingTorn(old, remote, newAtKill);
  // What a write killed part-way leaves goes with the next run; a listed file stays.
  WriteFile(DownloadDir() / "pack3.tmp4242", "torn");
  // One leftover lies in a subfolder, so the clean-up has to go below the top level. "kept.tmp9"
  // has the same kind of name but is put into the list below, and that has to protect it.
  WriteFile(DownloadDir() / "ui/main.tmp7", "torn");
  WriteFile(DownloadDir() / "kept.tmp9", "listed");
  // The list is parsed and formatted again instead of copied as raw text, because WriteToFile puts
  // its own byte order mark in front and the text would otherwise carry two.
  ResourceDownloader::WriteToFile(
      (DownloadDir() / VelGlobal::VersionFileName).string(),
      data::OrnLanguage(ReadFile(DownloadDir() / VelGlobal::VersionFileName)).GetFormatString() +
          "kept.tmp9 = 1\n");

  // Worked example for the count at the end: with 4 of the 11 packs recorded at the kill, the
  // second run makes 2 + 11 - 4 = 9 requests, two for lists and seven for packs.
  const std::size_t before = Fetched(server).size();
  EXPECT_EQ(Run(), std::optional<bool>(true));
  EXPECT_EQ(RecordedAndWhole(remote), remote.size());
  EXPECT_EQ(ListedPacksThatOpen(remote), remote.size());
  EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{"kept.tmp9"});
  // Resumed: what was recorded before the kill is not fetched again (the version list, the patch
  // list that the old packs ask for, and the rest).
  EXPECT_EQ(Fetched(server).size() - before, 2 + remote.size() - newAtKill);
}

TEST_F(ResourceDownloaderTest, RequestProgressCountsFinishedAndPartialFiles) {
  // The tag "1" is no MD5, so the answer for "done" must open as a pack to count as finished.
  // Plain filler bytes would be refused.
  const std::string body = TextPack("done", "1", std::string(1000, 'p')).bytes;
  SeedLocal({TextPack("Android", "1", "manifest")});  // listed on both sides, so never fetched
  std::string list = "Android = 1\na = 1\nb = 1\n";
  // `list` is captured by reference, so each assignment below changes what the next update is told
  // to fetch.
  HttpPeer peer([&](const std::string& request) {
    const std::string path = HttpPeer::PathOf(request);
    if (path.find("version.txt") != std::string::npos)
      return HttpPeer::Answer{HttpPeer::Response(200, list)};
    if (path.find("/done") != std::string::npos)
      return HttpPeer::Answer{HttpPeer::Response(200, body)};
    return HttpPeer::Answer{HttpPeer::Partial(body, body.size() / 2), false};  // half, then silence
  });
  VelGlobal::m_baseDownloadResourceURL = peer.Url();
  // `requests` is the total since the peer was created, not per update. The first update makes 2
  // (list, a), the second brings it to 4 (list, a), the third to 7 (list, done, b).
  const auto progressOnceHalf = [&](std::size_t requests) {
    // The web layer delivers without a frame, so no other download starts meanwhile.
    EXPECT_TRUE(peer.WaitForRequests(requests, 5s));
    engine().web().Deliver();
    testsupport::PollUntil([&] { return downloader().GetRequestProgress() > 0; },
                           [&] { engine().web().Deliver(); });
    return downloader().GetRequestProgress();
  };

  Start();
  EXPECT_EQ(downloader().GetRequestProgress(), 0.0f);
  ASSERT_TRUE(FramesUntil([&] { return downloader().inFlightCount() == 1; }));
  EXPECT_FLOAT_EQ(progressOnceHalf(2), 0.25f);  // one of two files at 50%

  // The first update is still stalled here, and starting another one ends it. Its report arrives
  // under the old run number, so `result_` stays empty for the new run.
  list = "Android = 1\na = 1\n";
  Start();
  ASSERT_TRUE(FramesUntil([&] { return downloader().inFlightCount() == 1; }));
  EXPECT_FLOAT_EQ(progressOnceHalf(4), 0.5f);  // a single file: its own progress

  // One file finished and one at half give (1 + 0.5) / 2 = 0.75. The waits below follow the order:
  // "done" in flight, "done" finished, then "b" in flight.
  list = "Android = 1\ndone = 1\nb = 1\n";
  Start();
  ASSERT_TRUE(FramesUntil([&] { return downloader().inFlightCount() == 1; }));
  ASSERT_TRUE(FramesUntil([&] { return downloader().finishedCount() == 1; }));
  ASSERT_TRUE(FramesUntil([&] { return downloader().inFlightCount() == 1; }));
  EXPECT_FLOAT_EQ(progressOnceHalf(7), 0.75f);
  // Each new update ended the one before it as failed.
  EXPECT_EQ(reports_, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}}));
}

// A content server that answers with what it should not: each answer fails the run, leaves the
// previous install and the preferences as they were (a pack that fails keeps its old file), and
// the next run against an honest server fetches what failed.
TEST_F(ResourceDownloaderTest, HostileAnswersFailTheRunKeepTheInstallAndAreFetchedAgain) {
  const std::vector<PackFile> old = Packs(2, 4000, "v1");
  const std::vector<PackFile> remote = Packs(2, 4000, "v2");  // pack0, pack1, Android
  const std::string list = VersionText(remote);
  // Signs any text with any key, so a case can offer a signature that is well formed but made with
  // the wrong key.
  const auto signedBy = [&](std::string_view pem, std::string_view text) {
    const std::filesystem::path keyFile = folder_.path() / "sign.pem";
    WriteFile(keyFile, pem);
    std::string error;
    const auto signer = resources::VersionListSigner::Load(keyFile, error);
    EXPECT_TRUE(signer) << error;
    const std::vector<std::uint8_t> signature =
        signer->Sign(std::vector<std::uint8_t>(text.begin(), text.end()));
    return std::string(signature.begin(), signature.end());
  };
  const std::string signature = signedBy(kKey1Pem, list);

  std::mutex mutex;
  std::map<std::string, std::string> served;  // path under the version folder → raw answer
  HttpPeer peer([&](const std::string& request) {
    std::string path = HttpPeer::PathOf(request);
    // Reduces a request to the name under the version folder: the query is cut off first, then the
    // leading slash and the folder. Whatever is not in `served` gets a 404.
    path = path.substr(0, path.find('?')).substr(ServerDir().size() + 1);
    std::lock_guard lock(mutex);
    const auto it = served.find(path);
    return HttpPeer::Answer{it != served.end() ? it->second : HttpPeer::Response(404, "")};
  });
  VelGlobal::m_baseDownloadResourceURL = peer.Url();
  // Clears all answers first, so a case's changes do not reach the next one.
  const auto serveHonestly = [&] {
    std::lock_guard lock(mutex);
    served.clear();
    for (const PackFile& f : remote) served[f.path] = HttpPeer::Response(200, f.bytes);
    served["version.txt"] = HttpPeer::Response(200, list);
    served["version.txt.sig"] = HttpPeer::Response(200, signature);
  };
  const auto serve = [&](const std::string& path, std::string answer) {
    std::lock_guard lock(mutex);
    served[path] = std::move(answer);
  };
  // The "?" ends the name, so requests for version.txt do not include those for version.txt.sig.
  const auto requestsFor = [&](const std::string& path) {
    std::size_t count = 0;
    for (const std::string& request : peer.Requests())
      count += HttpPeer::PathOf(request).starts_with("/" + ServerDir() + path + "?");
    return count;
  };
  // The saved setting is read back later through a second Preferences object on this file, which
  // shows what is on disk and not what the engine holds in memory.
  const std::filesystem::path prefsFile = folder_.path() / "persistent" / "prefs.sqlite";
  engine().preferences().SetString("KEY_LANGUAGE_TYPE", "Deutsch");
  ASSERT_TRUE(engine().preferences().Save());

  const std::string forged = "forged script pack";
  const std::string key(kKey1Public);
  struct Case {
    std::string name;
    std::string publicKey;
    std::function<void()> spoil;
    std::string logged;
    std::string failedPack;  // empty when the list itself is refused
  };
  const std::vector<Case> cases = {
      {"a pack answered with a markup page", "",
       [&] { serve("pack1", HttpPeer::Response(200, "<html><body>Moved</body></html>")); },
       "Pack pack1 refused: its bytes have the MD5 " +
           testsupport::Md5Hex("<html><body>Moved</body></html>") + ", its version tag is " +
           remote[1].version,
       "pack1"},
      {"a pack cut short without a length", "",
       [&] {
         // Without a length, the closing of the connection marks the end of the body, so for HTTP
         // this is a complete answer. Only the MD5 in the version tag shows that bytes are
         // missing.
         serve("pack1",
               "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + remote[1].bytes.substr(0, 1500));
       },
       "Pack pack1 refused: its bytes have the MD5 ", "pack1"},
      {"a list that is a markup page", "",
       [&] {
         serve(
             "version.txt",
             HttpPeer::Response(200, "<!DOCTYPE html>\n<meta charset=\"utf-8\">\n<p>Error</p>\n"));
       },
       "Version list refused: the answer is a markup page, not a version list", ""},
      {"an empty list", "", [&] { serve("version.txt", HttpPeer::Response(200, "\n \n")); },
       "Version list refused: the list is empty", ""},
      {"a list without the manifest pack", "",
       [&] {
         serve("version.txt", HttpPeer::Response(200, VersionText({remote[0], remote[1]})));
       },
       "Version list refused: the list names no manifest pack \"Android\"", ""},
      {"a forged list", key,
       [&] {
         // The forged list and the forged pack agree with each other, so the MD5 check would pass.
         // Only the signature, made over the honest list, gives the forgery away.
         std::vector<PackFile> swapped = remote;
         swapped[1] = {"pack1", testsupport::Md5Hex(forged), forged};
         serve("version.txt", HttpPeer::Response(200, VersionText(swapped)));
         serve("pack1", HttpPeer::Response(200, forged));
       },
       "Version list refused: the signature does not verify", ""},
      {"a bad signature", key,
       [&] { serve("version.txt.sig", HttpPeer::Response(200, std::string(64, 'x'))); },
       "Version list refused: the signature does not verify", ""},
      {"a list signed by another key", key,
       [&] { serve("version.txt.sig", HttpPeer::Response(200, signedBy(kKey2Pem, list))); },
       "Version list refused: the signature does not verify", ""},
      {"no signature", key, [&] { serve("version.txt.sig", HttpPeer::Response(404, "")); },
       "Version list refused: its signature was not fetched from " + peer.Url(ServerDir()) +
           "version.txt.sig?t=",
       ""},
  };
  // Each case starts from the old install and an honest server, spoils one thing, and expects
  // failure. It then restores the server without touching the install and expects success.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeedLocal(old);
    VelGlobal::m_versionListPublicKey = c.publicKey;
    serveHonestly();
    c.spoil();
    const std::map<std::string, std::string> before = Installed();
    const std::size_t fetchedBefore = c.failedPack.empty() ? 0 : requestsFor(c.failedPack);
    {
      testsupport::LogCapture log;
      EXPECT_EQ(Run(), std::optional<bool>(false));
      EXPECT_TRUE(log.Contains(c.logged)) << testing::PrintToString(log.Errors());
    }
    if (c.failedPack.empty()) {
      // With the list refused nothing may happen at all, so the whole folder is compared,
      // including the local list.
      EXPECT_EQ(Installed(), before);
    } else {
      EXPECT_EQ(ReadFile(DownloadDir() / c.failedPack), before.at(c.failedPack));
      const data::OrnLanguage local = LocalVersions();
      const std::string* listed = local.Find(c.failedPack);
      ASSERT_NE(listed, nullptr);
      // Index 1 fits because every case that names a failed pack names pack1.
      EXPECT_EQ(*listed, old[1].version);  // the old file, still whole, under its old tag
      // Called for its checks only, the count does not matter: the packs that did arrive in the
      // failed run must be whole if they are listed as new.
      RecordedAndWhole(remote);
    }
    EXPECT_EQ(engine::Preferences(prefsFile).GetString("KEY_LANGUAGE_TYPE", ""), "Deutsch");

    serveHonestly();
    EXPECT_EQ(Run(), std::optional<bool>(true));
    EXPECT_EQ(RecordedAndWhole(remote), remote.size());
    if (!c.failedPack.empty()) {
      // One request in the failed run and one in the run after it, so a refused pack is not asked
      // for again within the same run.
      EXPECT_EQ(requestsFor(c.failedPack), fetchedBefore + 2);
    }
  }
  VelGlobal::m_versionListPublicKey.clear();
}

// Tags that are not MD5 digests say nothing of the bytes: whatever arrives must open as a pack
// before it replaces the installed one, and the next run against an honest server fetches it.
TEST_F(ResourceDownloaderTest, WithOpaqueTagsOnlyBytesThatOpenAsAPackAreInstalled) {
  // The tags "m2" and "l2" cannot be compared with the bytes, so the downloader has to decrypt and
  // open what arrives.
  NginxServer server;
  UseServer(server);
  const std::vector<PackFile> old = {TextPack("Android", "m1", "manifest 1"),
                                     TextPack("ab_lua", "l1", "lua 1")};
  const std::vector<PackFile> remote = {TextPack("Android", "m2", "manifest 2"),
                                        TextPack("ab_lua", "l2", "lua 2")};
  // Encrypts arbitrary content the way packs are encrypted. This gets a case past decryption, so
  // that it fails at a later step.
  const auto encrypted = [](const enginetest::Bytes& plain, const std::string& key) {
    std::string error;
    const std::vector<std::uint8_t> bytes = engine::PackCipher::Encrypt(plain, key, error);
    EXPECT_FALSE(bytes.empty()) << error;
    return std::string(bytes.begin(), bytes.end());
  };
  const std::string key = VelGlobal::AssetBundlesSecret();
  const std::string& lua = remote[1].bytes;
  struct Case {
    std::string name;
    std::string path;
    std::string served;
    std::string logged;
  };
  // The cases go through the checks in order: length, decryption, archive, manifest present,
  // manifest readable. The other key is as long as the right one, so its length cannot be the
  // reason for the refusal. The cut at a cipher block expects only "it does not", leaving open
  // which step notices it.
  const std::vector<Case> cases = {
      {"an error page answered with 200", "ab_lua", "<html><body>Not here</body></html>",
       "Pack ab_lua refused: it does not decrypt: the pack is 34 bytes long, not a whole number "
       "of cipher blocks"},
      {"a pack cut short", "ab_lua", lua.substr(0, lua.size() - 7),
       "Pack ab_lua refused: it does not decrypt"},
      {"a pack cut at a cipher block", "ab_lua", lua.substr(0, lua.size() - 32),
       "Pack ab_lua refused: it does not"},
      {"a pack under another key", "ab_lua",
       encrypted(enginetest::MakeZip({{"Assets/a.txt", enginetest::ToBytes("a")}}),
                 std::string(key.size(), 'k')),
       "Pack ab_lua refused: it does not decrypt"},
      {"encrypted bytes that are no archive", "ab_lua",
       encrypted(enginetest::ToBytes("plain text, not a zip archive"), key),
       "Pack ab_lua refused: it does not open: not a zip archive"},
      {"a manifest pack without a manifest", "Android", TextPack("Other", "1", "no manifest").bytes,
       "Pack Android refused: the manifest pack holds no AssetBundleManifest"},
      {"a manifest that does not read", "Android",
       encrypted(enginetest::MakeZip({{"AssetBundleManifest", enginetest::ToBytes("[1, 2]")}}),
                 key),
       "Pack Android refused: its AssetBundleManifest does not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeedLocal(old);
    Publish(server, remote);
    // Only the file is replaced. The version list still gives this pack its new tag, so the
    // downloader asks for it as usual.
    server.Write(ServerDir() + c.path, c.served);
    {
      testsupport::LogCapture log;
      EXPECT_EQ(Run(), std::optional<bool>(false));
      EXPECT_TRUE(log.Contains(c.logged)) << testing::PrintToString(log.Errors());
    }
    // Every case names a pack that is in `old`, which is why the iterator is used without
    // comparing it with the end.
    const auto kept =
        std::find_if(old.begin(), old.end(), [&](const PackFile& f) { return f.path == c.path; });
    EXPECT_EQ(ReadFile(DownloadDir() / c.path), kept->bytes);
    const data::OrnLanguage local = LocalVersions();
    const std::string* listed = local.Find(c.path);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(*listed, kept->version);

    // The old packs are still installed and listed as such, so this run fetches the replaced pack
    // although the previous run received an answer for it.
    Publish(server, remote);
    EXPECT_EQ(Run(), std::optional<bool>(true));
    EXPECT_EQ(RecordedAndWhole(remote), remote.size());
  }
}

// A server streaming without end is cut off at the cap of what it should be sending: a pack at
// the pack cap, the version list at the body cap (both settings, 1 MiB here). The run fails
// saying why, and the installed pack and the local list stay as they were.
TEST_F(ResourceDownloaderTest, EndlessAnswersStopAtTheirCaps) {
  VelGlobal::MaxPackMegabytes = 1;
  VelGlobal::HttpMaxBodyMegabytes = 1;
  const std::vector<PackFile> old = {TextPack("Android", "m1", "manifest 1")};
  std::string endless;
  HttpPeer peer([&](const std::string& request) {
    const std::string path = HttpPeer::PathOf(request);
    // `endless` names the one file that streams without end in this round. Matching it with the
    // slash before and the "?" after picks the requested file and not a folder of the same name.
    // Sixteen chunks of 65536 bytes make exactly 1048576, so the next one goes over the cap.
    if (path.find("/" + endless + "?") != std::string::npos)
      return HttpPeer::Paced(HttpPeer::Head(), std::string(65536, 'e'), 0ms);
    if (path.find(VelGlobal::VersionFileName) != std::string::npos)
      return HttpPeer::Answer{HttpPeer::Response(200, "Android = m2\n")};
    return HttpPeer::Answer{HttpPeer::Response(404, "")};
  });
  VelGlobal::m_baseDownloadResourceURL = peer.Url();
  for (const auto& [file, logged] :
       {std::pair<std::string, std::string>{"version.txt", "请求资源版本文件失败:"},
        {"Android", "Pack Android: the answer is larger than 1048576 bytes"}}) {
    SCOPED_TRACE(file);
    SeedLocal(old);
    const std::string list = ReadFile(DownloadDir() / VelGlobal::VersionFileName);
    // Set before the run, because the peer looks at it with each request.
    endless = file;
    testsupport::LogCapture log;
    EXPECT_EQ(Run(), std::optional<bool>(false));
    EXPECT_TRUE(log.Contains(logged)) << testing::PrintToString(log.Errors());
    EXPECT_TRUE(ReadFile(DownloadDir() / "Android") == old[0].bytes);
    // In the second round the list itself arrives and offers "m2", but as the pack does not, the
    // local list must still say "m1".
    EXPECT_EQ(ReadFile(DownloadDir() / VelGlobal::VersionFileName), list);
  }
}

// Each path segment is escaped, so a static server finds the file under its own name: an
// unescaped "q#frag" would fetch "q", and "sub/a?b" would fetch "sub/a".
TEST_F(ResourceDownloaderTest, KeysWithSpaceHashAndQuestionMarkAreFetchedUnderTheirOwnNames) {
  NginxServer server;
  UseServer(server);
  const std::vector<PackFile> remote = {
      TextPack("x y", "1", "space"), TextPack("q#frag", "1", "hash"),
      TextPack("sub/a?b", "1", "question"), TextPack("\xC3\xBC 100%", "1", "non-ASCII and percent"),
      TextPack("Android", "1", "manifest")};
  Publish(server, remote);
  // These decoys turn a wrong request into a successful one with the wrong bytes. Without them an
  // unescaped name would just give a 404.
  server.Write(ServerDir() + "q", "the wrong file");
  server.Write(ServerDir() + "sub/a", "the wrong file");

  EXPECT_EQ(Run(), std::optional<bool>(true));
  // The slash in "sub/a?b" stays a separator, and only the question mark inside the segment is
  // escaped. A percent sign in a name becomes %25, and a non-ASCII letter is escaped byte by byte,
  // here as %C3%BC.
  EXPECT_EQ(FetchedPacksSorted(server),
            (std::vector<std::string>{"version.txt", "%C3%BC%20100%25", "Android", "q%23frag",
                                      "sub/a%3Fb", "x%20y"}));
  EXPECT_EQ(RecordedAndWhole(remote), remote.size());
  EXPECT_FALSE(std::filesystem::exists(DownloadDir() / "q"));
}

// The old text is longer than the new one, so writing over it without cutting the file would leave
// a tail. The folder must already exist: for a missing one an exception is thrown.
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
