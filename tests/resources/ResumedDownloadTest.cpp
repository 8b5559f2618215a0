#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "NginxServer.h"
#include "ReleaseFixture.h"

namespace resourcestest {
namespace {

using testsupport::NginxServer;

// A pack of 4 MiB: the first 60% of each answer go at full speed, the rest trickles, so a
// download is caught between 60% and its end.
constexpr std::size_t kBig = 4u << 20;
constexpr const char* kSlowAfter60 = "location / { limit_rate_after 2600k; limit_rate 128k; }";

class ResumedDownloadTest : public ReleaseFixture {
 protected:
  static std::uint64_t Kept() {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(DownloadDir() / "game.part", ec);
    return ec ? 0 : size;
  }
  static std::uint64_t PackSize(const std::filesystem::path& tree) {
    return std::filesystem::file_size(tree / "game");
  }
  // The download is past 60% and the side file names the version and validator of its bytes.
  static bool PastSixtyPercent(const std::filesystem::path& tree) {
    return Kept() * 10 >= PackSize(tree) * 6 &&
           std::filesystem::exists(DownloadDir() / "game.part-tag");
  }
  static int StatusOf(const NginxServer& server, std::size_t from, const std::string& path) {
    const std::vector<NginxServer::Served> answers = server.Answers();
    for (std::size_t i = from; i < answers.size(); ++i) {
      if (answers[i].path.substr(0, answers[i].path.find('?')) == "/" + ServerDir() + path)
        return answers[i].status;
    }
    return 0;
  }
};

// The server goes at 60%: what arrived stays in the side file; then the same server, back,
// resumes it with a Range request (206), a server that ignores Range (its copy of the files has
// another ETag, too) sends it whole (200), and a new release of the pack starts it from zero.
// Each ends with the right pack installed.
TEST_F(ResumedDownloadTest, ADownloadCutAt60PercentResumesOrStartsAgainWhereItMust) {
  struct Case {
    const char* name;
    const char* resumingConfig;  // null: the same server again
    bool newRelease;
    int status;  // of the pack's answer
    double atMost;  // of the pack, moved by the run after the cut
  };
  const Case cases[] = {
      {"the same server", nullptr, false, 206, 0.45},
      {"a server that ignores Range", "max_ranges 0;", false, 200, 1.1},
      {"a new release of the pack", "", true, 200, 1.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_.path() / "out");
    std::filesystem::remove_all(DownloadDir());
    Build(c.name, kBig);
    NginxServer cutting(kSlowAfter60);
    UseServer(cutting);
    Serve(cutting, Out());
    std::optional<bool> result;
    auto& downloader = resources::ResourceDownloader::GetInstance(engine());
    downloader.StartTask(downloader.UpdateResources([&](bool success) { result = success; }));
    ASSERT_TRUE(FramesUntil([&] { return PastSixtyPercent(Out()) || result.has_value(); }));
    ASSERT_FALSE(result.has_value()) << "the download ended before the cut";
    cutting.Kill();
    ASSERT_TRUE(FramesUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    const std::uint64_t kept = Kept();
    EXPECT_GE(kept * 10, PackSize(Out()) * 6);
    EXPECT_LT(kept, PackSize(Out()));

    if (c.newRelease) Build(std::string(c.name) + " again", kBig);
    std::optional<NginxServer> other;
    if (c.resumingConfig != nullptr) {
      other.emplace(c.resumingConfig);
      Serve(*other, Out());
    } else {
      cutting.Start();
    }
    const NginxServer& resuming = other ? *other : cutting;
    UseServer(resuming);
    const std::size_t before = resuming.Answers().size();
    EXPECT_EQ(Update(), std::optional<bool>(true));
    ExpectInstalled(Out());
    EXPECT_EQ(StatusOf(resuming, before, "game"), c.status);
    const Moved moved = MovedSince(resuming, before);
    EXPECT_LE(static_cast<double>(moved.bytes), c.atMost * static_cast<double>(PackSize(Out())))
        << moved.bytes << " of " << PackSize(Out());
    EXPECT_FALSE(std::filesystem::exists(DownloadDir() / "game.part"));
    EXPECT_FALSE(std::filesystem::exists(DownloadDir() / "game.part-tag"));
  }
}

// The process is killed at 60% of a pack: the next run asks only for the rest.
TEST_F(ResumedDownloadTest, AProcessKilledAt60PercentResumesAndMovesUnder45Percent) {
  Build("one", kBig);
  NginxServer server(kSlowAfter60);
  UseServer(server);
  Serve(server, Out());

  // The child updates until killed; the parent has not started any thread yet.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Update();
    ::_exit(0);
  }
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!PastSixtyPercent(Out()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
  ASSERT_GE(Kept() * 10, PackSize(Out()) * 6);

  const std::size_t before = server.Answers().size();
  EXPECT_EQ(Update(), std::optional<bool>(true));
  ExpectInstalled(Out());
  EXPECT_EQ(StatusOf(server, before, "game"), 206);
  const Moved moved = MovedSince(server, before);
  EXPECT_LE(moved.bytes * 100, PackSize(Out()) * 45) << moved.bytes << " of " << PackSize(Out());
}

}  // namespace
}  // namespace resourcestest
