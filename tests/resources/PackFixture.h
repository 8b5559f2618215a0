/*
 * Gives tests a throwaway project on disk, the packs built from it, and an engine that moves only
 * when a frame is run. The constructor writes just the project, so a test first calls BuildPacks,
 * may then swap a pack with WritePack, and calls Init last, because Init points the manager at the
 * output folder. Loading advances through Frame, which Init and FramesUntil call under a fixed
 * limit, so a load that never finishes fails the test instead of hanging it.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "TempBase.h"
#include "engine/render/PngFile.h"
#include "engine/resources/PackCipher.h"
#include "host/VelGlobal.h"
#include "resources/AssetBundleManager.h"
#include "resources/PackBuilder.h"
#include "resources/ResourcesManager.h"

namespace resourcestest {

namespace fs = std::filesystem;

// What "资源路径有误 <pack> <asset> <type>" adds for those who read no Chinese.
inline constexpr const char* kNoSuchAsset =
    " (no such asset: an asset is named by its project path, \"Assets/...\", in the pack that "
    "packs.json puts its folder in)";
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened reads as an empty vector, with no error.
inline Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
inline void WriteBytes(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}
inline void WriteText(const fs::path& path, const std::string& text) {
  WriteBytes(path, Bytes(text.begin(), text.end()));
}

// A project in a fresh folder under the build tree and the packs built from it, an engine on a
// manual clock, and the resource settings put back afterwards.
//   Lua/: preload, Types/Vector, tools/strings         -> ab_lua
//   client/Assets/Data/1_items.CSV                     -> ab_data
//   ui/common (a.txt), ui/main (b.txt, red.png; depends on ui/common)
//   chars.hd / chars.sd (Assets/Arts/chars/c.txt: "hd" / "sd")
//   hero (Assets/Arts/hero/h.txt; depends on chars.sd)
class PackFixture : public testsupport::EngineFixture {
 protected:
  // The process id separates test processes running side by side, and the counter separates
  // fixtures within one process.
  PackFixture() {
    static std::atomic<int> counter{0};
    root_ = testsupport::TempBase() /
            ("resources-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a folder left by an earlier run may already have this name.
    fs::remove_all(root_);
    project_ = root_ / "project";
    out_ = root_ / "out";
    WriteProject();
  }
  ~PackFixture() override {
    // The engine goes first, while the packs are still on disk; left to the base class, it would
    // outlive this body and the members below.
    engine_.reset();
    // These settings are static and would otherwise carry over into the next test of the process.
    resources::ResourcesManager::m_LoadResourcesMode = host::ResourceMode::Local;
    resources::ResourcesManager::m_RealtimeResources = false;
    resources::ResourcesManager::m_ReaktimeConfig = false;
    // The error_code overload reports failure without throwing, and an exception leaving a
    // destructor would end the whole test run.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void WriteProject() {
    WriteText(project_ / "Lua/preload.lua", "return function() return true end");
    WriteText(project_ / "Lua/Types/Vector.lua", "Vector = 'from pack'");
    WriteText(project_ / "Lua/tools/strings.lua", "return { name = 'strings' }");
    WriteText(project_ / "Lua/readme.md", "not a script");
    WriteText(project_ / "client/Assets/Data/1_items.CSV",
              "free\nfree\nfree\nID,Name\nint,string\n1,sword\n2,shield\n");
    WriteText(project_ / "client/Assets/Arts/ui/common/a.txt", "common");
    WriteText(project_ / "client/Assets/Arts/ui/main/b.txt", "main");
    WriteBytes(project_ / "client/Assets/Arts/ui/main/red.png",
              ReadBytes(std::string(VELHOST_TEST_DATA_DIR) + "/red.png"));
    // Both variants are packed as Assets/Arts/chars, so one asset path yields "hd" or "sd"
    // depending on the variant pack it is read from.
    WriteText(project_ / "client/Variants/hd/chars/c.txt", "hd");
    WriteText(project_ / "client/Variants/sd/chars/c.txt", "sd");
    WriteText(project_ / "client/Assets/Arts/hero/h.txt", "hero");
    // hero names chars.sd outright, while Init defaults to the hd variant, so the two differ
    // unless a test passes "sd".
    WriteText(project_ / "packs.json", R"({"packs": [
      {"name": "ui/common", "folders": ["Assets/Arts/ui/common"]},
      {"name": "ui/main", "folders": ["Assets/Arts/ui/main"], "dependencies": ["ui/common"]},
      {"name": "chars", "variants": {
        "hd": [{"folder": "Variants/hd/chars", "as": "Assets/Arts/chars"}],
        "sd": [{"folder": "Variants/sd/chars", "as": "Assets/Arts/chars"}]}},
      {"name": "hero", "folders": ["Assets/Arts/hero"], "dependencies": ["chars.sd"]}]})");
  }

  static std::string Key() { return host::VelGlobal::AssetBundlesSecret(); }

  // A PNG of one colour.
  static Bytes Png(int w, int h, std::array<std::uint8_t, 4> rgba) {
    engine::Image image{w, h, {}};
    // Four bytes are appended per pixel: a 2 by 3 image gets 6 pixels and 24 bytes.
    for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), rgba.begin(), rgba.end());
    Bytes png;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_TRUE(engine::EncodePng(image, png, error)) << error;
    return png;
  }

  resources::PackBuilder::Result Build(const fs::path& output) {
    resources::PackBuilder::Options options;
    options.project = project_;
    options.output = output;
    options.platform = host::VelGlobal::platformName;
    options.key = Key();
    return resources::PackBuilder::Build(options);
  }
  // A failed ASSERT leaves only this helper; the calling test runs on unless it checks for a fatal
  // failure itself.
  void BuildPacks() {
    const auto result = Build(out_);
    ASSERT_TRUE(result.ok()) << result.error;
  }

  // Replaces a pack file with `plain` encrypted under `key`.
  void WritePack(const std::string& name, const Bytes& plain, const std::string& key) {
    std::string error;
    const Bytes encrypted = engine::PackCipher::Encrypt(plain, key, error);
    // An empty result is how a failed encryption is recognised here; the existing pack file is
    // then left as it was.
    ASSERT_FALSE(encrypted.empty()) << error;
    WriteBytes(out_ / name, encrypted);
  }

  resources::AssetBundleManager& Manager() {
    return resources::AssetBundleManager::GetInstance(engine());
  }
  resources::ResourcesManager& Facade() {
    return resources::ResourcesManager::GetInstance(engine());
  }

  // Initializes the pack manager on the built packs and runs the frames that load the manifest.
  void Init(host::ResourceMode mode = host::ResourceMode::Internet, std::string variant = "hd",
            bool realtime = false) {
    // The mode goes both into the static setting and to Initialize, so that the facade and the
    // manager agree on it.
    resources::ResourcesManager::m_LoadResourcesMode = mode;
    auto& manager = Manager();
    initTask_ = manager.StartTask(
        manager.Initialize(out_.string() + "/", mode, realtime, std::move(variant)));
    // Stops at the first frame on which the task is done and gives up after five.
    for (int i = 0; i < 5 && !initTask_.IsDone(); ++i) Frame();
    ASSERT_TRUE(initTask_.IsDone());
  }

  // Gives 0 for a pack that is not loaded, which looks the same as a loaded pack with no
  // references.
  int Count(const std::string& pack) {
    const auto& loaded = Manager().loadedAssetBundles();
    const auto it = loaded.find(pack);
    return it == loaded.end() ? 0 : it->second.m_ReferencedCount;
  }

  // Frames until `done` holds, at most `limit`; the number of frames run.
  template <class Done>
  int FramesUntil(Done done, int limit = 10) {
    // The condition is tested before each frame, so 0 means it already held. A result equal to the
    // limit does not tell whether the last frame met it; callers have to check the condition
    // again.
    int n = 0;
    while (!done() && n < limit) {
      Frame();
      ++n;
    }
    return n;
  }

  fs::path root_;
  fs::path project_;
  fs::path out_;
  engine::TaskHandle initTask_;
};

}  // namespace resourcestest
