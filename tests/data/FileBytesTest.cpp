/*
 * Checks that a file write swaps in the new content whole and leaves nothing but the target
 * behind, that reading or writing at a path that isn't there throws system_error, and which file
 * names count as temporary.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "data/FileBytes.h"

namespace {

using data::FileBytes;

TEST(FileBytesTest, WriteReplacesWholeAndLeavesNoTemporaryFile) {
  datatest::TempDir dir;
  const auto path = dir.path() / "pack";
  FileBytes::Write(path, std::vector<std::uint8_t>(1000, 'a'));
  // The shorter second write would leave 990 old bytes at the end if the file were not replaced
  // whole.
  FileBytes::Write(path, std::vector<std::uint8_t>(10, 'b'));
  EXPECT_EQ(FileBytes::Read(path), std::vector<std::uint8_t>(10, 'b'));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename(), "pack");
  EXPECT_THROW(FileBytes::Write(dir.path() / "missing" / "x", {}), std::system_error);
  EXPECT_THROW(FileBytes::Read(dir.path() / "missing"), std::system_error);
}

// A temporary name needs something before ".tmp" and at least one digit, and only digits, after
// it.
TEST(FileBytesTest, RecognizesOnlyItsTemporaryNames) {
  const std::string own = "ab_lua.tmp" + std::to_string(::getpid());
  const struct {
    std::string name;
    bool temporary;
  } cases[] = {
      {own, true},       {"ui.main.tmp12", true}, {"a.tmp", false},
      {".tmp12", false}, {"a.tmp12x", false},     {"a.tmpx12", false},
      {"a.txt", false},  {"tmp12", false},        {"a.tmp1.bin", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FileBytes::IsTemporaryName(c.name), c.temporary) << c.name;
}

}  // namespace
