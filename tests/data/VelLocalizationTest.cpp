#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "data/FileBytes.h"
#include "data/VelLocalization.h"

namespace {

using data::VelLocalization;
using Args = std::vector<std::string>;

// The build must define this macro. Init looks below the folder for languages/NAME/built_in.txt,
// the layout that the last test creates by hand.
const std::filesystem::path kBuiltin = VELHOST_TEST_DATA_DIR;

// Leaves multiLanguage at its default, under which tables are loaded; the test for the other
// setting changes it by hand.
VelLocalization::Settings Choose(std::string chosen, std::string system,
                                 std::string fallback = "English") {
  VelLocalization::Settings s;
  s.chosenLanguage = std::move(chosen);
  s.systemLanguage = std::move(system);
  s.defaultLanguage = std::move(fallback);
  return s;
}

TEST(VelLocalization, FormatWorksBeforeInitWithKeysAsTexts) {
  VelLocalization loc;
  EXPECT_EQ(loc.Format("关闭"), "关闭");
  EXPECT_EQ(loc.Format("剩余{0}次", Args{"2"}), "剩余2次");
}

TEST(VelLocalization, ChoosesTheLanguageTable) {
  struct Case {
    VelLocalization::Settings settings;
    std::string start;
  };
  // Once a language is chosen, the system language plays no part: with German missing and French
  // present, the answer is the default's "Start", not "Commencer".
  const Case cases[] = {
      {Choose("French", "English"), "Commencer"},
      {Choose("", "French"), "Commencer"},    // no choice: the system language
      {Choose("German", "French"), "Start"},  // no such table: the default language
      {Choose("", "German"), "Start"},
      {Choose("../English", "French"), "Start"},        // not a folder name: the default
      {Choose("German", "French", "Klingon"), "开始"},  // neither table: keys
  };
  for (const Case& c : cases) {
    testsupport::LogCapture capture;
    VelLocalization loc;
    loc.Init(c.settings, kBuiltin);
    EXPECT_EQ(loc.Format("开始"), c.start) << c.settings.chosenLanguage;
    EXPECT_EQ(loc.Format("未翻译"), "未翻译");
    // The two lines repeat the settings as given, not the table that was used: a run that falls
    // back to English still logs German as the set language.
    EXPECT_EQ(capture.Messages(engine::LogType::Info),
              (std::vector<std::string>{"系统语言 " + c.settings.systemLanguage,
                                        "设置语言 " + c.settings.chosenLanguage}));
    // Neither a missing language folder nor an untranslated key counts as an error.
    EXPECT_TRUE(capture.Errors().empty());
  }
}

TEST(VelLocalization, FormatsLookedUpTexts) {
  VelLocalization loc;
  loc.Init(Choose("English", ""), kBuiltin);
  EXPECT_EQ(loc.Format("进度 {0}/{1}", Args{"1", "4"}), "Progress 1/4");
  testsupport::LogCapture capture;
  // Two placeholders and one argument don't match, so the translation comes back unfilled, and the
  // log names the key rather than the translated text.
  EXPECT_EQ(loc.Format("进度 {0}/{1}", Args{"1"}), "Progress {0}/{1}");
  EXPECT_EQ(capture.Errors(), std::vector<std::string>{"多语言参数不匹配 key=进度 {0}/{1}"});
}

TEST(VelLocalization, MultiLanguageOffLeavesEveryKeyAsItself) {
  testsupport::LogCapture capture;
  VelLocalization loc;
  auto settings = Choose("French", "French");
  settings.multiLanguage = false;
  loc.Init(settings, kBuiltin);
  EXPECT_EQ(loc.Format("开始"), "开始");
  // With the switch off, Init doesn't even log the two language lines.
  EXPECT_TRUE(capture.Lines().empty());
}

TEST(VelLocalization, InitAgainReloadsOrKeepsTheTable) {
  VelLocalization loc;
  loc.Init(Choose("French", ""), kBuiltin);
  loc.Init(Choose("English", ""), kBuiltin);
  EXPECT_EQ(loc.Format("开始"), "Start");
  EXPECT_EQ(loc.Format("关闭"), "Close");
  // Nothing found: the table stays as it was.
  loc.Init(Choose("German", "", "Klingon"), kBuiltin);
  EXPECT_EQ(loc.Format("开始"), "Start");
}

TEST(VelLocalization, UnreadableTableIsLoggedAndFallsBack) {
  datatest::TempDir dir;
  std::filesystem::create_directories(dir.path() / "languages" / "Bad");
  std::filesystem::create_directories(dir.path() / "languages" / "English");
  // FF can't occur in UTF-8, so this table is found but doesn't decode.
  const std::string bad = "开始 = \xFF\n";
  data::FileBytes::Write(dir.path() / "languages" / "Bad" / "built_in.txt",
                         std::vector<std::uint8_t>(bad.begin(), bad.end()));
  const std::string good = "开始 = Start\n";
  data::FileBytes::Write(dir.path() / "languages" / "English" / "built_in.txt",
                         std::vector<std::uint8_t>(good.begin(), good.end()));
  testsupport::LogCapture capture;
  VelLocalization loc;
  loc.Init(Choose("Bad", ""), dir.path());
  EXPECT_EQ(loc.Format("开始"), "Start");
  ASSERT_EQ(capture.Errors().size(), 1u);
  // Only the end of the path is compared, because the temporary folder's location is not fixed.
  EXPECT_NE(capture.Errors()[0].find("Bad/built_in.txt"), std::string::npos);
}

// An entry whose translation is empty answers with its key, formatted like a translated one.
TEST(VelLocalization, AnEmptyTranslationShowsTheKey) {
  testsupport::TempDir dir;
  const std::string table = "开始 =\n剩余{0}次 = \n关闭 = Close\n";
  std::filesystem::create_directories(dir.path() / "languages" / "English");
  data::FileBytes::Write(dir.path() / "languages" / "English" / "built_in.txt",
                         std::vector<std::uint8_t>(table.begin(), table.end()));
  VelLocalization loc;
  loc.Init(Choose("English", ""), dir.path());
  EXPECT_EQ(loc.Format("开始"), "开始");
  EXPECT_EQ(loc.Format("剩余{0}次", Args{"2"}), "剩余2次");
  EXPECT_EQ(loc.Format("关闭"), "Close");
}

}  // namespace
