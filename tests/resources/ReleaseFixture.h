#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "UpdateFixture.h"
#include "resources/PackBuilder.h"
#include "resources/ResourceDownloader.h"

namespace resourcestest {

// Releases of one project built into one output folder as a game team publishes them, served by
// nginx, and the downloader run against them: the pack "game" holds `bigBytes` incompressible
// bytes (the same in every release) and a script whose one line names the release.
class ReleaseFixture : public UpdateFixture {
 protected:
  std::filesystem::path Out() const { return folder_.path() / "out"; }

  // Builds the release whose script line is `line` into Out(); its version list.
  data::OrnLanguage Build(const std::string& line, std::size_t bigBytes, int keep = 5) {
    const resources::PackBuilder::Result built = BuildResult(line, bigBytes, keep);
    EXPECT_TRUE(built.ok()) << built.error;
    return Versions(Out());
  }
  resources::PackBuilder::Result BuildResult(const std::string& line, std::size_t bigBytes,
                                             int keep = 5) {
    const std::filesystem::path project = folder_.path() / "project";
    if (!std::filesystem::exists(project / "client/Assets/Game/big.bytes")) {
      std::mt19937_64 random(7);
      std::string big(bigBytes, '\0');
      for (std::size_t at = 0; at < big.size(); at += 8) {
        const std::uint64_t word = random();
        std::copy_n(reinterpret_cast<const char*>(&word), std::min<std::size_t>(8, big.size() - at),
                    big.data() + at);
      }
      WriteFile(project / "client/Assets/Game/big.bytes", big);
      WriteFile(project / "packs.json",
                R"({"packs": [{"name": "game", "folders": ["Assets/Game"]}]})");
    }
    std::string script = "-- the rules of the round\nlocal Rules = {}\n";
    for (int i = 0; i < 200; ++i)
      script += "Rules.step" + std::to_string(i) + " = " + std::to_string(i * 7) + "\n";
    WriteFile(project / "client/Assets/Game/rules.lua", script + "Rules.release = \"" + line +
                                                            "\"\nreturn Rules\n");
    resources::PackBuilder::Options options;
    options.project = project;
    options.output = Out();
    options.platform = VelGlobal::platformName;
    options.key = VelGlobal::AssetBundlesSecret();
    options.keepVersions = keep;
    return resources::PackBuilder::Build(options);
  }
  static data::OrnLanguage Versions(const std::filesystem::path& tree) {
    return data::OrnLanguage(ReadFile(tree / VelGlobal::VersionFileName));
  }

  // The content tree `tree` as the server's, replacing what it served.
  static void Serve(const testsupport::NginxServer& server, const std::filesystem::path& tree) {
    const std::filesystem::path dir = server.root() / ServerDir();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(tree, dir, std::filesystem::copy_options::recursive);
  }
  // A copy of the output folder as it is now.
  std::filesystem::path Keep(const std::string& name) const {
    const std::filesystem::path copy = folder_.path() / name;
    std::filesystem::copy(Out(), copy, std::filesystem::copy_options::recursive);
    return copy;
  }
  // Installs the packs of `tree` as a client that updated to it holds them.
  static void Install(const std::filesystem::path& tree) {
    std::filesystem::create_directories(DownloadDir());
    const data::OrnLanguage versions = Versions(tree);
    for (const auto& [pack, tag] : versions.Entries())
      WriteFile(DownloadDir() / pack, ReadFile(tree / pack));
    resources::ResourceDownloader::WriteToFile(
        (DownloadDir() / VelGlobal::VersionFileName).string(), versions.GetFormatString());
  }
  // Every pack `tree` lists is installed with exactly its bytes and the local list says so.
  static void ExpectInstalled(const std::filesystem::path& tree) {
    const data::OrnLanguage local = LocalVersions();
    const data::OrnLanguage versions = Versions(tree);
    for (const auto& [pack, tag] : versions.Entries()) {
      const std::string* installed = local.Find(pack);
      EXPECT_TRUE(installed != nullptr && *installed == tag) << pack;
      EXPECT_TRUE(ReadFile(DownloadDir() / pack) == ReadFile(tree / pack)) << pack;
    }
  }

  // Runs one update to its end; its result.
  std::optional<bool> Update() {
    std::optional<bool> result;
    auto& downloader = resources::ResourceDownloader::GetInstance(engine());
    downloader.StartTask(downloader.UpdateResources([&](bool success) { result = success; }));
    EXPECT_TRUE(FramesUntil([&] { return result.has_value(); }, 30s));
    return result;
  }

  // Body bytes the server sent since `from` answers, and the paths below the version folder
  // it answered, without their random query.
  struct Moved {
    std::uint64_t bytes = 0;
    std::vector<std::string> paths;
  };
  static Moved MovedSince(const testsupport::NginxServer& server, std::size_t from) {
    Moved moved;
    const std::vector<testsupport::NginxServer::Served> answers = server.Answers();
    const std::string prefix = "/" + ServerDir();
    for (std::size_t i = from; i < answers.size(); ++i) {
      moved.bytes += answers[i].bytes;
      std::string path = answers[i].path.substr(0, answers[i].path.find('?'));
      if (path.starts_with(prefix)) moved.paths.push_back(path.substr(prefix.size()));
    }
    return moved;
  }
  static bool Holds(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
  }
  static std::string PatchPath(const std::string& pack, const std::string& base,
                               const std::string& target) {
    return "patches/" + pack + "/" + base + "-" + target;
  }

  testsupport::LogCapture log_;
};

}  // namespace resourcestest
