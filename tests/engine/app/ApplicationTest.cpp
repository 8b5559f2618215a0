/*
 * Checks the application object: its plain settings, reading packaged files, the device identifier
 * and the record of opened URLs. The file tests build a small folder tree on disk and tell three
 * outcomes apart: the bytes of a file, a refused path, which is also logged as an error, and a
 * missing file, which is reported through the error string alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LogCapture.h"
#include "engine/app/Application.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

TEST(Application, QuitRequestAndSettings) {
  engine::Application app;
  EXPECT_FALSE(app.IsQuitRequested());
  app.RequestQuit();
  EXPECT_TRUE(app.IsQuitRequested());
  EXPECT_EQ(app.platformFolderName(), "Android");
  app.SetPlatformFolderName("iOS");
  EXPECT_EQ(app.platformFolderName(), "iOS");
  app.SetPersistentDataPath("/tmp/p");
  EXPECT_EQ(app.persistentDataPath(), "/tmp/p");
  app.SetSystemLanguage(engine::SystemLanguage::Korean);
  EXPECT_EQ(app.systemLanguage(), engine::SystemLanguage::Korean);
}

class PackagedFiles : public ::testing::Test {
 protected:
  // The folder name holds the process id and the test's name, so tests don't meet in it. It is
  // cleared first in case an earlier run left something there.
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) /
            ("packaged_" + std::to_string(getpid()) + "_" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "assets/sub");
    Write(root_ / "assets/version.txt", "a=1\n");
    // The length is given because the text starts with a zero byte, where a plain C string would
    // already end.
    Write(root_ / "assets/sub/a.bin", std::string("\0\xff\x01", 3));
    Write(root_ / "assets/empty", "");
    Write(root_ / "secret.txt", "outside");
    // A link's target is read from the folder the link is in. This one leads out of assets, the
    // next one stays inside.
    fs::create_symlink("../secret.txt", root_ / "assets/link");
    fs::create_symlink("sub/a.bin", root_ / "assets/inner");
    app_.SetStreamingAssetsPath((root_ / "assets").string());
  }
  void TearDown() override { fs::remove_all(root_); }
  static void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }

  fs::path root_;
  engine::Application app_;
  testsupport::LogCapture capture_;
};

// What counts is where a path ends up: "./sub/../version.txt" goes down and up again but stays in
// the folder, and so does the link "inner".
TEST_F(PackagedFiles, ReadsFilesInsideTheFolder) {
  const std::pair<const char*, Bytes> cases[] = {
      {"version.txt", {'a', '=', '1', '\n'}},
      {"sub/a.bin", {0x00, 0xff, 0x01}},
      {"./sub/../version.txt", {'a', '=', '1', '\n'}},
      {"sub//a.bin", {0x00, 0xff, 0x01}},
      {"inner", {0x00, 0xff, 0x01}},
      {"empty", {}},
  };
  for (const auto& [path, bytes] : cases) {
    std::string error;
    const auto read = app_.ReadPackagedFile(path, &error);
    ASSERT_TRUE(read.has_value()) << path << ": " << error;
    EXPECT_EQ(*read, bytes) << path;
  }
  EXPECT_TRUE(capture_.Lines().empty());
}

TEST_F(PackagedFiles, RefusesPathsThatLeaveTheFolder) {
  // The length of the last entry, 11 + 1 + 4 = 16, keeps the zero byte and what follows it in the
  // string.
  const std::string cases[] = {
      "/etc/passwd",
      "../secret.txt",
      "sub/../../secret.txt",
      "link",
      "",
      std::string("version.txt\0.png", 16),
  };
  for (const std::string& path : cases) {
    // Cleared for each path, so that the single error counted below is its own.
    capture_.Clear();
    std::string error;
    EXPECT_FALSE(app_.ReadPackagedFile(path, &error).has_value()) << path;
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
    EXPECT_EQ(capture_.Errors().size(), 1u) << path;
  }
}

TEST_F(PackagedFiles, MissingFilesAndFoldersAreReportedNotLogged) {
  for (const char* path : {"nope.txt", "sub", "sub/nope/x"}) {
    std::string error;
    EXPECT_FALSE(app_.ReadPackagedFile(path, &error).has_value()) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
  EXPECT_TRUE(capture_.Lines().empty());

  // With no folder set at all the read fails too, but this time it is logged. The error argument
  // may be left out.
  engine::Application unset;
  EXPECT_FALSE(unset.ReadPackagedFile("version.txt").has_value());
  EXPECT_TRUE(capture_.Contains("the packaged folder is not set"));
}

TEST(Application, DeviceIdentifierIsAStableSha1) {
  engine::Application a;
  engine::Application b;
  const std::string& id = a.deviceUniqueIdentifier();
  // SHA-1 gives 20 bytes, written as two hex digits each.
  EXPECT_EQ(id.size(), 40u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  EXPECT_EQ(id, b.deviceUniqueIdentifier());

  // This form depends on its two arguments alone, so it can be held to exact results that are the
  // same on every machine.
  EXPECT_EQ(engine::Application::DeviceIdentifierFor("0123456789abcdef0123456789abcdef", 1000),
            "2346e8314589a19bf693fed9711c5bc8515c22a9");
  EXPECT_EQ(engine::Application::DeviceIdentifierFor("", 0),
            "7c0290f51bb60e231a3c05427f7532b761e81cd7");
  EXPECT_NE(engine::Application::DeviceIdentifierFor("m", 1),
            engine::Application::DeviceIdentifierFor("m", 2));
}

TEST(Application, OpenURLIsLoggedAndRemembered) {
  testsupport::LogCapture capture;
  engine::Application app;
  EXPECT_EQ(app.lastOpenedURL(), "");
  app.OpenURL("https://example.com/store?id=1");
  EXPECT_EQ(app.lastOpenedURL(), "https://example.com/store?id=1");
  EXPECT_EQ(capture.Messages(engine::LogType::Info),
            std::vector<std::string>{"OpenURL: https://example.com/store?id=1"});
}

}  // namespace
