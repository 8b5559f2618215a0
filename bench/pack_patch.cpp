// Pack patches. Applying: the patch of a one-line script change to a 20 MB pack applied as the
// downloader applies it (the installed pack and the patch decrypted, the archive rebuilt from
// the patch, encrypted again, its MD5 taken as the acceptance check) against the zstd command
// line tool rebuilding the same archive from the same patch frame (`zstd -d --patch-from`) in
// the same run. Building: `pack build` of the sample game onto a tree that holds its previous
// release, every pack changed, with patches against the same build without them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../tests/support/TempFolder.h"
#include "BenchRatio.h"
#include "data/FileBytes.h"
#include "engine/resources/PackCipher.h"
#include "host/VelGlobal.h"
#include "resources/PackBuilder.h"
#include "resources/PackPatch.h"
#include "resources/PatchList.h"
#include "resources/Utility.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using host::VelGlobal;

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  data::FileBytes::Write(path, Bytes(text.begin(), text.end()));
}

bool Build(const fs::path& project, const fs::path& out, int keep, std::string& error) {
  resources::PackBuilder::Options options;
  options.project = project;
  options.output = out;
  options.platform = VelGlobal::platformName;
  options.key = VelGlobal::AssetBundlesSecret();
  options.keepVersions = keep;
  const resources::PackBuilder::Result result = resources::PackBuilder::Build(options);
  error = result.error;
  return result.ok();
}

// Runs a command with its output dropped; false when it can't be run or fails.
bool Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Two releases of a project whose pack "game" holds 20 MB of incompressible bytes and a script
// whose one line changed, the files the patch is applied to, and their plaintext for the tool.
struct TwentyMegabytes {
  testsupport::TempFolder folder{"bench-patch"};
  std::string key = VelGlobal::AssetBundlesSecret();
  fs::path base, patch, basePlain, patchFrame, rebuilt;
  std::string target;
  std::string error;

  TwentyMegabytes() {
    const fs::path project = folder.path() / "project";
    std::mt19937_64 random(11);
    Bytes big(20u << 20);
    for (std::size_t at = 0; at + 8 <= big.size(); at += 8) {
      const std::uint64_t word = random();
      std::memcpy(big.data() + at, &word, 8);
    }
    fs::create_directories(project / "client/Assets/Game");
    data::FileBytes::Write(project / "client/Assets/Game/big.bytes", big);
    WriteText(project / "packs.json", R"({"packs": [{"name": "game", "folders": ["Assets/Game"]}]})");
    const fs::path out = folder.path() / "out";
    WriteText(project / "client/Assets/Game/rules.lua", "return {release = 1}\n");
    if (!Build(project, out, 5, error)) return;
    fs::copy_file(out / "game", folder.path() / "game.v1");
    const std::string oldTag = resources::Utility::MD5((folder.path() / "game.v1").string());
    WriteText(project / "client/Assets/Game/rules.lua", "return {release = 2}\n");
    if (!Build(project, out, 5, error)) return;
    target = resources::Utility::MD5((out / "game").string());
    base = folder.path() / "game.v1";
    patch = out / resources::PatchList::PathOf({"game", oldTag, target, 0, ""});
    // The same bytes for the tool: the old archive and the patch's zstd frame.
    Bytes plain = data::FileBytes::Read(base);
    Bytes frame = data::FileBytes::Read(patch);
    if (!engine::PackCipher::Decrypt(plain, key, error) ||
        !engine::PackCipher::Decrypt(frame, key, error))
      return;
    basePlain = folder.path() / "game.v1.zip";
    patchFrame = folder.path() / "patch.zst";
    rebuilt = folder.path() / "game.v2.zip";
    data::FileBytes::Write(basePlain, plain);
    data::FileBytes::Write(patchFrame, frame);
  }
};

void BM_ApplyPatchTo20MBPack_vsZstdPatchFrom(benchmark::State& state) {
  static TwentyMegabytes files;
  if (!files.error.empty()) return state.SkipWithError(files.error.c_str());
  bool ok = true;
  bench::CompareWithBaseline(
      state,
      [&] {
        const Bytes base = data::FileBytes::Read(files.base);
        const Bytes patch = data::FileBytes::Read(files.patch);
        std::string error;
        const auto pack = resources::PackPatch::Apply(base, patch, files.key, 512u << 20, error);
        ok = ok && pack && resources::Utility::MD5(*pack) == files.target;
      },
      [&] {
        ok = ok && Spawn({"zstd", "-d", "-q", "-f", "--long=31",
                          "--patch-from=" + files.basePlain.string(), files.patchFrame.string(),
                          "-o", files.rebuilt.string()});
      });
  if (!ok) state.SkipWithError("a patch did not apply (is the zstd tool installed?)");
  state.counters["patch_bytes"] = static_cast<double>(fs::file_size(files.patch));
  state.counters["pack_bytes"] = static_cast<double>(fs::file_size(files.base));
}
BENCHMARK(BM_ApplyPatchTo20MBPack_vsZstdPatchFrom)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sample game with its art and sounds made, built once as the release the players have; the
// next release changes every pack but the manifest.
struct SampleGame {
  testsupport::TempFolder folder{"bench-match"};
  fs::path project = folder.path() / "match";
  fs::path released = folder.path() / "released";
  std::string error;

  SampleGame() {
    fs::copy(fs::path(VELHOST_SOURCE_DIR) / "examples/match", project,
             fs::copy_options::recursive);
    if (!Spawn({"python3", (project / "tools/make_art.py").string(),
                (project / "client/Sprites/match").string(),
                (project / "client/Sounds/match").string()})) {
      error = "the sample game's art was not made";
      return;
    }
    if (!Build(project, released, 5, error)) return;
    std::ofstream(project / "Lua/Game.lua", std::ios::app) << "-- one line more\n";
    std::ofstream(project / "client/Assets/Data/extra.csv") << "ID\nint\n1\n";
    std::ofstream(project / "client/Sounds/match/notes.txt") << "new notes\n";
    const fs::path sprites = project / "client/Sprites/match";
    for (const auto& entry : fs::directory_iterator(sprites)) {
      if (entry.path().extension() == ".png") {
        fs::copy_file(entry.path(), sprites / "zz_copy.png");
        break;
      }
    }
  }
};

void BM_PackBuildOfTheSampleGameWithPatches_vsWithout(benchmark::State& state) {
  static SampleGame game;
  if (!game.error.empty()) return state.SkipWithError(game.error.c_str());
  const fs::path withPatches = game.folder.path() / "with";
  const fs::path without = game.folder.path() / "without";
  std::string error;
  std::size_t patches = 0;
  bench::CompareWithBaseline(
      state,
      [&] {
        for (const fs::path& out : {withPatches, without}) {
          fs::remove_all(out);
          fs::copy(game.released, out, fs::copy_options::recursive);
        }
      },
      [&] {
        resources::PackBuilder::Options options;
        options.project = game.project;
        options.output = withPatches;
        options.platform = VelGlobal::platformName;
        options.key = VelGlobal::AssetBundlesSecret();
        const auto result = resources::PackBuilder::Build(options);
        if (!result.ok()) error = result.error;
        patches = result.patches;
      },
      [&] {
        if (!Build(game.project, without, 0, error)) return;
      });
  if (!error.empty()) state.SkipWithError(error.c_str());
  state.counters["patches"] = static_cast<double>(patches);
}
BENCHMARK(BM_PackBuildOfTheSampleGameWithPatches_vsWithout)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
