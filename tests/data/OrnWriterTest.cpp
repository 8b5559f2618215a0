/*
 * Exercises a collector whose text and remembered keys are static, so one test's additions would
 * show up in the next; the fixture therefore clears them on both sides of each test. Added lines
 * gather as "key = value" text, which SaveTo writes as a file that OrnLanguage can load back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "data/FileBytes.h"
#include "data/OrnLanguage.h"
#include "data/OrnWriter.h"
#include "data/TextCodec.h"

namespace {

using data::OrnWriter;

class OrnWriterTest : public testing::Test {
 protected:
  void SetUp() override { OrnWriter::Clear(); }
  void TearDown() override { OrnWriter::Clear(); }
};

TEST_F(OrnWriterTest, CollectsTrimmedKeysAndRefusesRepeats) {
  testsupport::LogCapture capture;
  OrnWriter::AddText(" 开始\u3000", "UI", false);
  OrnWriter::AddText("开始", "UI", false);
  // An empty key adds no line and logs nothing, so neither expectation below mentions it.
  OrnWriter::AddText("", "UI", false);
  OrnWriter::AddText("关闭", "A", true);
  OrnWriter::AddText("关闭", "B", true);
  OrnWriter::AddText("关闭", "C", false);  // allowRepeat did not remember it
  // The line from C was the first to remember this key, so D is the one refused.
  OrnWriter::AddText("关闭", "D", false);
  EXPECT_EQ(OrnWriter::Text(), "开始 = UI\n关闭 = A\n关闭 = B\n关闭 = C\n");
  EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"关键重复:开始", "关键重复:关闭"}));
  OrnWriter::Clear();
  EXPECT_EQ(OrnWriter::Text(), "");
  OrnWriter::AddText("开始", "UI", false);  // Clear forgets the keys too
  EXPECT_EQ(OrnWriter::Text(), "开始 = UI\n");
}

TEST_F(OrnWriterTest, SavesUtf8WithMarkThatLoadsBack) {
  datatest::TempDir dir;
  const auto path = dir.path() / "source.txt";
  // The old file is longer than the new text, so a leftover x would break the exact comparison.
  data::FileBytes::Write(path, std::vector<std::uint8_t>(100, 'x'));
  OrnWriter::AddText("开始", "UI", false);
  OrnWriter::AddText("进度 {0}", "UI", false);
  OrnWriter::SaveTo(path);
  const auto bytes = data::FileBytes::Read(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "\xEF\xBB\xBF开始 = UI\n进度 {0} = UI\n");
  const data::OrnLanguage table(data::TextCodec::Decode(bytes, data::TextEncoding::Utf8));
  EXPECT_EQ(table.Entries(),
            (std::vector<data::OrnLanguage::Entry>{{"开始", "UI"}, {"进度 {0}", "UI"}}));
  EXPECT_THROW(OrnWriter::SaveTo(dir.path() / "missing" / "x.txt"), std::system_error);
}

}  // namespace
