#include <gtest/gtest.h>

#include "LogCapture.h"
#include "PackFixture.h"
#include "resources/Utility.h"

namespace resourcestest {
namespace {

using resources::Utility;

class UtilityTest : public PackFixture {};

TEST_F(UtilityTest, PlatformNames) {
  EXPECT_EQ(Utility::GetPlatformName(), host::VelGlobal::platformName);
  const std::pair<const char*, const char*> names[] = {{"OSXPlayer", "OSX"},
                                                       {"WindowsPlayer", "Windows"},
                                                       {"IPhonePlayer", "iOS"},
                                                       {"Android", "Android"},
                                                       {"WebGLPlayer", "WebGL"}};
  for (const auto& [platform, folder] : names)
    EXPECT_EQ(Utility::GetPlatformForAssetBundles(platform), folder);
  EXPECT_EQ(Utility::GetPlatformForAssetBundles("LinuxPlayer"), std::nullopt);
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
