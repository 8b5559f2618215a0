// Updating 200 packs of 64 KB from nginx on loopback through ResourceDownloader, against libcurl
// easy transfers and against the curl command with five parallel transfers fetching the same
// files from the same server in the same run. The downloader starts one download per frame and
// keeps at most five in flight; it also checks each pack against its MD5 tag and replaces each
// file whole (write, fsync, rename, on the engine's file writer) and records it in the local
// version file, which the baselines do not.
//   FixedStep: frames run back to back (a simulated clock), so the network and disk bound it.
//   60fps: frames paced at 60 per second of real time, so 200 starts take at least 200 frames.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../tests/support/NginxServer.h"
#include "BenchRatio.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/log/Log.h"
#include "engine/time/ManualClock.h"
#include "host/VelGlobal.h"
#include "resources/ResourceDownloader.h"
#include "resources/Utility.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using host::VelGlobal;

constexpr int kPacks = 200;
constexpr std::size_t kPackBytes = 64 * 1024;

// The content server, the files it serves and the app folders, made once per process.
struct Content {
  testsupport::NginxServer server;
  testsupport::TempFolder app{"bench-app"};
  std::vector<std::string> urls;

  Content() {
    // Only errors reach the terminal; the downloader's progress lines would drown the results.
    engine::Log::SetSink([](engine::LogType type, std::string_view message, std::string_view) {
      if (type == engine::LogType::Error) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
      }
    });
    VelGlobal::m_baseDownloadResourceURL = server.Url();
    VelGlobal::persistentDataPath = app.str();
    const std::string dir = "version" + VelGlobal::Version + "/" + VelGlobal::UserGroup + "/" +
                            VelGlobal::platformName + "/";
    // Tagged with their MD5 as built packs are; the last one is the manifest pack.
    std::string list;
    for (int i = 0; i < kPacks; ++i) {
      const std::string name =
          i + 1 < kPacks ? "pack" + std::to_string(i) + ".ab" : VelGlobal::platformName;
      const std::string bytes(kPackBytes, static_cast<char>('a' + i % 26));
      server.Write(dir + name, bytes);
      list += name + " = " +
              resources::Utility::MD5(
                  std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) +
              "\n";
      urls.push_back(VelGlobal::BaseDownloadResourceURL() + name);
    }
    server.Write(dir + VelGlobal::VersionFileName, list);
  }
  static Content& Get() {
    static Content content;
    return content;
  }
};

// One update from an empty download folder. Making the folder empty and the engine happen
// before the timed part.
class Downloader {
 public:
  void Prepare() {
    engine_.reset();
    fs::remove_all(VelGlobal::AssetBundlesDownloadPath());
    auto clock = std::make_unique<engine::ManualClock>();
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock),
                                               std::make_unique<engine::HeadlessInput>());
    resources::ResourceDownloader::GetInstance(*engine_);
  }

  void Run(benchmark::State& state, bool paced) {
    auto& downloader = resources::ResourceDownloader::GetInstance(*engine_);
    bool finished = false;
    bool success = false;
    downloader.StartTask(downloader.UpdateResources([&](bool ok) {
      finished = true;
      success = ok;
    }));
    constexpr auto kFrame = std::chrono::nanoseconds(1'000'000'000 / 60);
    auto next = std::chrono::steady_clock::now();
    while (!finished) {
      clock_->Advance(1.0 / 60);
      engine_->Step();
      if (paced) std::this_thread::sleep_until(next += kFrame);
    }
    if (!success) state.SkipWithError("the update failed");
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
  engine::ManualClock* clock_ = nullptr;
};

void CurlEasy(benchmark::State& state) {
  const fs::path out = Content::Get().app.path() / "easy";
  fs::create_directories(out);
  CURL* easy = curl_easy_init();
  std::vector<char> body;
  curl_easy_setopt(
      easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) {
        auto& bytes = *static_cast<std::vector<char>*>(user);
        bytes.insert(bytes.end(), data, data + size * count);
        return size * count;
      });
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
  int i = 0;
  for (const std::string& url : Content::Get().urls) {
    body.clear();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("curl_easy_perform failed");
    std::ofstream(out / std::to_string(i++), std::ios::binary)
        .write(body.data(), static_cast<std::streamsize>(body.size()));
  }
  curl_easy_cleanup(easy);
}

void CurlParallel(benchmark::State& state) {
  const fs::path out = Content::Get().app.path() / "parallel";
  fs::create_directories(out);
  const fs::path config = Content::Get().app.path() / "curl.config";
  {
    std::ofstream list(config);
    int i = 0;
    for (const std::string& url : Content::Get().urls) {
      list << "url = \"" << url << "\"\noutput = \"" << (out / std::to_string(i++)).string()
           << "\"\n";
    }
  }
  const std::string configPath = config.string();
  const char* argv[] = {
      "curl", "--silent", "--no-progress-meter", "--fail", "--parallel", "--parallel-max",
      "5",    "--config", configPath.c_str(),    nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned =
      posix_spawnp(&pid, "curl", &quiet, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) {
    state.SkipWithError("curl not found");
    return;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("curl failed");
}

void BM_UpdatePacksFixedStep_vsCurlEasy(benchmark::State& state) {
  Content::Get();
  Downloader downloader;
  bench::CompareWithBaseline(
      state, [&] { downloader.Prepare(); }, [&] { downloader.Run(state, false); },
      [&] { CurlEasy(state); });
}

void BM_UpdatePacksFixedStep_vsCurlParallel5(benchmark::State& state) {
  Content::Get();
  Downloader downloader;
  bench::CompareWithBaseline(
      state, [&] { downloader.Prepare(); }, [&] { downloader.Run(state, false); },
      [&] { CurlParallel(state); });
}

void BM_UpdatePacks60fps_vsCurlParallel5(benchmark::State& state) {
  Content::Get();
  Downloader downloader;
  bench::CompareWithBaseline(
      state, [&] { downloader.Prepare(); }, [&] { downloader.Run(state, true); },
      [&] { CurlParallel(state); });
}

BENCHMARK(BM_UpdatePacksFixedStep_vsCurlEasy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UpdatePacksFixedStep_vsCurlParallel5)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UpdatePacks60fps_vsCurlParallel5)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
