#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdio>

#include "CraftedPack.h"
#include "PackFixture.h"
#include "TestZip.h"
#include "data/OrnLanguage.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/PackFile.h"
#include "resources/PackBuilder.h"
#include "resources/Utility.h"

namespace resourcestest {
namespace {

using Names = std::vector<std::string>;

class PackBuilderTest : public PackFixture {
 protected:
  std::shared_ptr<engine::AssetBundle> OpenPack(const fs::path& file) {
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(engine::PackFile::Read(file.string(), Key(), bytes, error)) << error;
    auto bundle = engine::AssetBundle::LoadFromMemory(std::move(bytes), file.string(), error);
    EXPECT_TRUE(bundle) << error;
    return bundle;
  }

  static std::string Command() {
    return std::string(VELHOST_BINARY_DIR) + "/apps/velhost/velhost";
  }
  static bool HaveCommand() { return fs::exists(Command()); }
  // Runs velhost with `args`; its exit code, and stdout and stderr together in `output`.
  static int Velhost(const std::string& args, std::string* output = nullptr) {
    // The library is found through the run path, which a sanitizer's dlopen does not see.
    const std::string command = "LD_LIBRARY_PATH=" + std::string(VELHOST_BINARY_DIR) + "/lib " +
                                Command() + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    std::array<char, 4096> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
      text.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    if (output) *output = text;
    return WEXITSTATUS(status);
  }
};

TEST_F(PackBuilderTest, BuildsEncryptedPacksTheManifestPackAndTheVersionList) {
  const auto result = Build(out_);
  ASSERT_TRUE(result.ok()) << result.error;
  Names names;
  for (const auto& pack : result.packs) names.push_back(pack.name);
  EXPECT_EQ(names, (Names{"ab_lua", "ab_data", "ab_gamecfg", "ui/common", "ui/main", "chars.hd",
                          "chars.sd", "hero", "Android"}));
  EXPECT_EQ(result.skipped.size(), 1u);  // Lua/readme.md
  EXPECT_NE(result.skipped[0].find("readme.md: not a script"), std::string::npos);

  EXPECT_EQ(OpenPack(out_ / "ab_lua")->GetAllAssetNames(),
            (Names{"Assets/Lua/Types/Vector.txt", "Assets/Lua/preload.txt",
                   "Assets/Lua/tools/strings.txt"}));
  EXPECT_EQ(OpenPack(out_ / "ab_data")->GetAllAssetNames(), Names{"Assets/Data/1_items.CSV"});
  EXPECT_TRUE(OpenPack(out_ / "ab_gamecfg")->GetAllAssetNames().empty());
  EXPECT_EQ(OpenPack(out_ / "chars.sd")->GetAllAssetNames(), Names{"Assets/Arts/chars/c.txt"});

  auto manifest = std::dynamic_pointer_cast<engine::AssetBundleManifest>(
      OpenPack(out_ / "Android")->LoadAsset("AssetBundleManifest"));
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->GetAllDependencies("hero"), Names{"chars.sd"});
  EXPECT_EQ(manifest->GetDirectDependencies("ui/main"), Names{"ui/common"});
  EXPECT_EQ(manifest->GetAllAssetBundlesWithVariant(), (Names{"chars.hd", "chars.sd"}));

  // version.txt: UTF-8 with a byte-order mark, "name = tag" lines, tags the MD5 of each file.
  const Bytes version = ReadBytes(out_ / "version.txt");
  ASSERT_GE(version.size(), 3u);
  EXPECT_EQ(Bytes(version.begin(), version.begin() + 3), (Bytes{0xEF, 0xBB, 0xBF}));
  const std::string text(version.begin() + 3, version.end());
  EXPECT_TRUE(
      text.starts_with("ab_lua = " + resources::Utility::MD5((out_ / "ab_lua").string()) + "\n"));
  data::OrnLanguage list(text);
  ASSERT_EQ(list.Entries().size(), result.packs.size());
  for (const auto& pack : result.packs) {
    ASSERT_TRUE(list.Find(pack.name)) << pack.name;
    EXPECT_EQ(*list.Find(pack.name), resources::Utility::MD5((out_ / pack.name).string()));
    EXPECT_EQ(pack.md5, *list.Find(pack.name));
  }
}

TEST_F(PackBuilderTest, TheSameProjectGivesTheSameBytes) {
  const auto first = Build(out_);
  const auto second = Build(root_ / "again");
  ASSERT_TRUE(first.ok() && second.ok());
  for (std::size_t i = 0; i < first.packs.size(); ++i)
    EXPECT_EQ(first.packs[i].md5, second.packs[i].md5) << first.packs[i].name;
  WriteText(project_ / "Lua/preload.lua", "return function() return false end");
  const auto changed = Build(root_ / "changed");
  EXPECT_NE(changed.packs[0].md5, first.packs[0].md5);
  EXPECT_EQ(changed.packs[1].md5, first.packs[1].md5);
}

TEST_F(PackBuilderTest, BadProjectsAndPackMapsAreRefused) {
  struct Case {
    const char* what;
    std::string map;
    const char* error;
  };
  const Case cases[] = {
      {"not JSON", "{", "must be a JSON object"},
      {"no name", R"({"packs": [{"folders": ["Assets"]}]})", "needs a \"name\""},
      {"bad name", R"({"packs": [{"name": "../x", "folders": ["Assets"]}]})",
       "not a valid pack name"},
      {"both", R"({"packs": [{"name": "x", "folders": ["Assets"], "variants": {}}]})",
       "either \"folders\" or \"variants\""},
      {"variant name",
       R"({"packs": [{"name": "x", "variants": {"hdd": ["Assets"], "sd": ["Assets"]}}]})",
       "two lower-case letters"},
      {"one variant", R"({"packs": [{"name": "x", "variants": {"hd": ["Assets"]}}]})",
       "at least two"},
      {"escaping folder", R"({"packs": [{"name": "x", "folders": ["../Lua"]}]})",
       "relative paths inside the project"},
      {"missing folder", R"({"packs": [{"name": "x", "folders": ["Nowhere"]}]})", "does not exist"},
      {"twice",
       R"({"packs": [{"name": "x", "folders": ["Assets/Arts/hero"]}, {"name": "x", "folders": ["Assets/Arts/hero"]}]})",
       "defined twice"},
      {"reserved", R"({"packs": [{"name": "Android", "folders": ["Assets/Arts/hero"]}]})",
       "is reserved"},
      {"conventional", R"({"packs": [{"name": "ab_lua", "folders": ["Assets/Arts/hero"]}]})",
       "defined twice"},
      {"shared asset",
       R"({"packs": [{"name": "a", "folders": ["Assets/Arts/hero"]}, {"name": "b", "folders": ["Assets/Arts"]}]})",
       "Assets/Arts/hero/h.txt is in both a and b"},
      {"unknown dependency",
       R"({"packs": [{"name": "a", "folders": ["Assets/Arts/hero"], "dependencies": ["zz"]}]})",
       "depends on unknown pack zz"},
      {"cycle",
       R"({"packs": [{"name": "a", "folders": ["Assets/Arts/hero"], "dependencies": ["b"]}, {"name": "b", "folders": ["Assets/Arts/ui"], "dependencies": ["a"]}]})",
       "form a cycle"},
  };
  for (const Case& c : cases) {
    WriteText(project_ / "packs.json", c.map);
    const auto result = Build(out_);
    EXPECT_FALSE(result.ok()) << c.what;
    EXPECT_TRUE(result.packs.empty()) << c.what;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.what << ": " << result.error;
  }
  EXPECT_FALSE(fs::exists(out_ / "version.txt"));
  resources::PackBuilder::Options options{root_ / "none", out_, "Android", Key(), std::nullopt};
  EXPECT_NE(resources::PackBuilder::Build(options).error.find("is not a project folder"),
            std::string::npos);
  options.project = project_;
  options.platform = "a/b";
  EXPECT_FALSE(resources::PackBuilder::Build(options).ok());
}

// The command line over the same project: exit codes and messages.
TEST_F(PackBuilderTest, TheCommandBuildsAndInspects) {
  if (!HaveCommand()) GTEST_SKIP() << "the velhost command is not built";
  std::string output;
  EXPECT_EQ(Velhost("pack build " + project_.string() + " " + out_.string(), &output), 0) << output;
  EXPECT_NE(output.find("skipped"), std::string::npos);
  EXPECT_EQ(Velhost("pack inspect " + (out_ / "ui/main").string(), &output), 0) << output;
  EXPECT_NE(output.find("Assets/Arts/ui/main/red.png  texture 4x2"), std::string::npos) << output;
  EXPECT_EQ(Velhost("pack inspect " + (out_ / "Android").string(), &output), 0);
  EXPECT_NE(output.find("\"allDependencies\""), std::string::npos);

  WriteBytes(root_ / "junk", Bytes(33, 1));
  EXPECT_EQ(Velhost("pack inspect " + (root_ / "junk").string(), &output), 2);
  EXPECT_NE(output.find("does not decrypt"), std::string::npos);
  EXPECT_EQ(Velhost("pack inspect " + (root_ / "nothing").string(), &output), 2);
  WriteText(project_ / "packs.json", "[]");
  EXPECT_EQ(Velhost("pack build " + project_.string() + " " + out_.string(), &output), 2);
  EXPECT_NE(output.find("packs.json"), std::string::npos);
}

// Packs made to exhaust memory or block the reader: each is refused with its reason and exit 2.
TEST_F(PackBuilderTest, InspectRefusesHostilePacks) {
  if (!HaveCommand()) GTEST_SKIP() << "the velhost command is not built";
  using testsupport::CraftedPack;
  std::vector<CraftedPack::Entry> bomb;
  for (int i = 0; i < 4; ++i)
    bomb.push_back({"Assets/" + std::to_string(i) + ".bytes", 1u << 30, Bytes(1u << 20, 0)});
  WritePack("bomb", CraftedPack::Zip(bomb), Key());
  std::vector<std::pair<std::string, Bytes>> images;
  for (int i = 0; i < 8; ++i)
    images.emplace_back("Assets/" + std::to_string(i) + ".png", CraftedPack::PngHeader(8192, 8192));
  images.emplace_back("Assets/note.txt", Bytes{'o', 'k'});
  WritePack("images", enginetest::MakeZip(images), Key());
  ASSERT_LT(fs::file_size(out_ / "images"), 6000u);
  ASSERT_EQ(::mkfifo((root_ / "fifo").c_str(), 0600), 0);

  std::string output;
  EXPECT_EQ(Velhost("pack inspect " + (out_ / "bomb").string(), &output), 2);
  EXPECT_EQ(output, "velhost pack inspect: " + (out_ / "bomb").string() +
                        ": its entries unpack to more than the 536870912 bytes a pack may hold\n");
  EXPECT_EQ(Velhost("pack inspect " + (out_ / "images").string(), &output), 2);
  EXPECT_NE(output.find("Assets/7.png  does not load"), std::string::npos) << output;
  EXPECT_NE(output.find("the image is 8192x8192, 268435456 bytes decoded, more than the 67108864 "
                        "bytes an image may take"),
            std::string::npos);
  EXPECT_NE(output.find("Assets/note.txt  text, 2 bytes"), std::string::npos);
  EXPECT_EQ(Velhost("pack inspect " + (root_ / "fifo").string(), &output), 2);
  EXPECT_EQ(output,
            "velhost pack inspect: " + (root_ / "fifo").string() + ": not a regular file\n");
}

}  // namespace
}  // namespace resourcestest
