#include <gtest/gtest.h>

#include "LogCapture.h"
#include "PackFixture.h"
#include "resources/Utility.h"

namespace resourcestest {
namespace {

using resources::Utility;

class UtilityTest : public PackFixture {};

// The folder names of the five platforms packs are built for; any other runtime platform, or a
// folder name given as a platform, has none.
TEST_F(UtilityTest, PlatformNames) {
  EXPECT_EQ(Utility::GetPlatformName(), "Android");  // the platform this host runs as
  host::VelGlobal::platformName = "iOS";
  EXPECT_EQ(Utility::GetPlatformName(), "iOS");
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"OSXPlayer", "OSX"},   {"WindowsPlayer", "Windows"}, {"IPhonePlayer", "iOS"},
      {"Android", "Android"}, {"WebGLPlayer", "WebGL"},     {"LinuxPlayer", std::nullopt},
      {"OSXEditor", std::nullopt}, {"iOS", std::nullopt},   {"android", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [platform, folder] : cases)
    EXPECT_EQ(Utility::GetPlatformForAssetBundles(platform), folder) << platform;
}

TEST_F(UtilityTest, FilesDigestsCopiesAndWrites) {
  WriteText(root_ / "abc", "abc");
  EXPECT_EQ(Utility::MD5((root_ / "abc").string()), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_THROW(Utility::MD5((root_ / "none").string()), std::system_error);
  EXPECT_EQ(Utility::AdjustPath("a\\b\\c/d"), "a/b/c/d");

  const std::string from = (root_ / "from").string() + "/";
  const std::string to = (root_ / "to").string() + "/";
  WriteText(from + "ui/main", "m");
  WriteText(from + "top.tmp", "t");
  testsupport::LogCapture log;
  Utility::CopyFilesToDirectory({"ui/main", "top.tmp"}, from, to, ".bak");
  EXPECT_EQ(ReadBytes(to + "ui/.bak").size(), 1u);  // "main" is four characters: all replaced
  EXPECT_TRUE(fs::exists(to + "top.bak"));
  EXPECT_TRUE(log.Contains("复制资源 2 : " + from + " -> " + to));
  Utility::CopyFilesToDirectory({"ui/main"}, from, to);
  EXPECT_TRUE(fs::exists(to + "ui/main"));

  Utility::WriteToFile((root_ / "v.txt").string(), "a = 1\n");
  EXPECT_EQ(ReadBytes(root_ / "v.txt"), (Bytes{0xEF, 0xBB, 0xBF, 'a', ' ', '=', ' ', '1', '\n'}));
}

}  // namespace
}  // namespace resourcestest
