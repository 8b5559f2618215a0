/*
 * Checks the file functions that scripts reach through GameUtil: looking up, listing, deleting,
 * reading and writing files, and finding the user folder. The fixture fills a temporary folder and
 * gives Lua its path as Root, so that the script functions and the C++ helpers work on the same
 * files and can check each other. Deleting the working directory or a folder that holds it is
 * tried in a Jail instead, whose body collects its results as strings for comparison outside.
 * Failures come back in three ways, depending on the function: false, no value at all, or an error
 * text.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Jail.h"
#include "ScriptFixture.h"
#include "host/VelGlobal.h"
#include "script/BrotliCodec.h"

namespace {

namespace fs = std::filesystem;

class GameUtilFiles : public scripttest::ScriptFixture {
 protected:
  GameUtilFiles() {
    // Root ends with a slash, so the scripts can append relative names directly.
    EXPECT_TRUE(Run("Root = '" + temp.path().string() + "/'"));
    fs::create_directories(temp.path() / "dir" / "sub");
    Write("dir/a.txt", "A");
    // The length is given because the content starts with a zero byte, which would end a C string
    // before its first character.
    Write("dir/b.bin", std::string("\0\1\2", 3));
    Write("bom.txt", "\xEF\xBB\xBFtext after the mark");
    // The bytes FF FE mark little-endian UTF-16; then 'h' and 'i' take two bytes each, six in all.
    // GetFileTxt must turn them into "hi".
    Write("utf16.txt", std::string("\xFF\xFE"
                                   "h\0i\0",
                                   6));
    // C3 opens a two-byte UTF-8 sequence, but '(' cannot continue it. This invalid text must come
    // back from GetFileTxt unchanged.
    Write("raw.txt", "\xC3(raw)");
  }

  // The stream is a temporary, closed at the end of the statement, so a script that runs next
  // finds the whole content. The folder must exist already.
  void Write(const std::string& relative, const std::string& bytes) {
    std::ofstream(temp.path() / relative, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string.
  std::string Read(const std::string& relative) {
    std::ifstream in(temp.path() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void Check(const std::vector<std::pair<std::string, std::string>>& cases) {
    for (const auto& [expression, expected] : cases) {
      EXPECT_EQ(Eval(expression), expected) << expression;
    }
  }
};

TEST_F(GameUtilFiles, ExistenceAndDirectories) {
  // Creating a directory that exists counts as success, but a file of that name makes it fail. The
  // gsub turns each listed name into its kind: this works just for bare names without a path, and
  // lets the two files come in either order as long as 'sub' is last. The 3 is gsub's count of
  // replacements.
  Check({
      {"GameUtil.IsExistFile(Root .. 'dir/a.txt'), GameUtil.IsExistFile(Root .. 'dir')",
       "true|false"},
      {"GameUtil.IsExistFile(Root .. 'none'), GameUtil.IsExistFile(nil)", "false|false"},
      {"GameUtil.IsExistDirectory(Root .. 'dir'), GameUtil.IsExistDirectory(Root .. 'dir/a.txt')",
       "true|false"},
      {"GameUtil.CreateDirectory(Root .. 'dir'), GameUtil.CreateDirectory(Root .. 'new/deep/er')",
       "true|true"},
      {"GameUtil.IsExistDirectory(Root .. 'new/deep/er')", "true"},
      {"GameUtil.CreateDirectory(Root .. 'dir/a.txt'), GameUtil.CreateDirectory(nil)",
       "false|false"},
      {"table.concat(GameUtil.GetAllFileAndDirectory(Root .. 'dir'), ','):gsub('[^,]+', "
       "{['a.txt'] = 'f', ['b.bin'] = 'f', sub = 'd'})",
       "f,f,d|3"},
      {"#GameUtil.GetAllFileAndDirectory(Root .. 'none')", "0"},
  });
}

TEST_F(GameUtilFiles, DeletingFilesAndDirectories) {
  fs::create_directory_symlink(temp.path() / "dir", temp.path() / "link");
  // Deleting a folder takes its content along: 'dir' still holds b.bin and sub when it goes. That
  // case has to come after those that need dir/a.txt.
  Check({
      {"GameUtil.DeleteDirectoryOrFile(Root .. 'none')", "false"},
      {"GameUtil.DeleteDirectoryOrFile(Root .. 'link')", "true"},
      {"GameUtil.IsExistFile(Root .. 'dir/a.txt')", "true"},  // the link went, not its target
      {"GameUtil.DeleteDirectoryOrFile(Root .. 'dir/a.txt')", "true"},
      {"GameUtil.DeleteDirectoryOrFile(Root .. 'dir')", "true"},
      {"GameUtil.IsExistDirectory(Root .. 'dir')", "false"},
  });
}

// The working directory, the folders holding it and the persistent data folder are refused, by
// any spelling, and nothing in them is touched; what lies inside them can still go. Run in a
// jail whose root is a folder of this test: were a refusal broken, "/" would be that folder.
TEST_F(GameUtilFiles, DeletingTheWorkingDirectoryOrWhatHoldsItIsRefused) {
  // Inside the jail this folder is "/", so jail/t/work here is /t/work for the script.
  const fs::path jail = temp.path() / "jail";
  fs::create_directories(jail / "t/work/inner");
  fs::create_directories(jail / "t/persistent/userdoc");
  Write("jail/t/work/inner/keep.txt", "k");
  Write("jail/t/persistent/prefs.db", "p");
  // The link's target is relative, so it leads to the same folder from outside the jail and from
  // inside it.
  fs::create_directory_symlink("work", jail / "t/worklink");
  // The paths as the jailed script sees them.
  const struct {
    std::string path;
    // The end of the expected error message, so a path must be refused for the right reason and
    // not merely refused.
    std::string why;
  } refused[] = {
      {".", "it is the working directory"},
      {"./", "it is the working directory"},
      {"inner/..", "it is the working directory"},
      {"/t/work", "it is the working directory"},
      {"/t/worklink/", "it is the working directory"},
      {"..", "it holds the working directory"},
      {"/t", "it holds the working directory"},
      {"/", "it is the filesystem root"},
      {"/..", "it is the filesystem root"},
      {"/t/persistent", "it is the persistent data folder"},
      {"../persistent/", "it is the persistent data folder"},
  };
  // The body makes no checks of its own. It puts what it sees into `seen`, which comes back as
  // outcome.report and is compared below.
  const testsupport::Jail::Outcome outcome = testsupport::Jail::Run(jail, [&] {
    // Relative spellings such as "." and "inner/.." have a meaning only from here, so this must
    // come before the deletions.
    fs::current_path("/t/work");
    host::VelGlobal::persistentDataPath = "/t/persistent";
    std::vector<std::string> seen;
    for (const auto& c : refused) {
      seen.push_back(Eval("GameUtil.DeleteDirectoryOrFile('" + c.path + "')"));
    }
    const auto read = [](const char* path) { return testsupport::TempDir::Read(path); };
    // These reads stand between the refused and the permitted deletions, so they show that the
    // refusals alone removed nothing.
    seen.push_back(read("/t/work/inner/keep.txt"));
    seen.push_back(read("/t/persistent/prefs.db"));
    seen.push_back(fs::is_symlink("/t/worklink") ? "link" : "no link");
    // Without a trailing slash, "../worklink" names the link itself and may go. "/t/worklink/" in
    // the table above names the folder it leads to and is refused.
    for (const char* path : {"inner", "../persistent/userdoc", "../worklink"})
      seen.push_back(Eval(std::string("GameUtil.DeleteDirectoryOrFile('") + path + "')"));
    seen.push_back(fs::is_directory("/t/work") ? "work" : "no work");
    seen.push_back(fs::exists("/t/work/inner") ? "inner" : "no inner");
    seen.push_back(read("/t/persistent/prefs.db"));
    return seen;
  });
  // Where no jail can be set up, the test is skipped instead of trying the deletions unprotected.
  // Past this point a problem is a real failure.
  if (!outcome.jailed) GTEST_SKIP() << "no jail for the deletions: " << outcome.problem;
  ASSERT_EQ(outcome.problem, "");
  std::vector<std::string> expected;
  // The report is compared as a whole, so these lines must be in the order in which the body
  // filled `seen`.
  for (const auto& c : refused)
    expected.push_back("error: DeleteDirectoryOrFile: refusing to delete " + c.path + ": " + c.why);
  // Untouched; then what lies inside goes (the link only, not its target).
  for (const char* line : {"k", "p", "link", "true", "true", "true", "work", "no inner", "p"})
    expected.push_back(line);
  EXPECT_EQ(outcome.report, expected);
}

TEST_F(GameUtilFiles, ReadingBytesAndText) {
  // select('#') counts results, which tells "no value" from a single nil: a missing file or a
  // folder must give 0. The first case checks that zero bytes survive the way into a Lua string.
  Check({
      {"GameUtil.GetFileBytes(Root .. 'dir/b.bin') == '\\0\\1\\2'", "true"},
      {"select('#', GameUtil.GetFileBytes(Root .. 'none'))", "0"},
      {"select('#', GameUtil.GetFileBytes(Root .. 'dir'))", "0"},
      {"GameUtil.GetFileTxt(Root .. 'dir/a.txt')", "A"},
      {"GameUtil.GetFileTxt(Root .. 'bom.txt')", "text after the mark"},
      {"GameUtil.GetFileTxt(Root .. 'utf16.txt')", "hi"},
      {"GameUtil.GetFileTxt(Root .. 'raw.txt') == '\\195(raw)'", "true"},
      {"select('#', GameUtil.GetFileTxt(Root .. 'none'))", "0"},
      {"select('#', GameUtil.GetFileTxt(Root .. 'none', true))", "0"},
  });
  // A file that is not a Brotli stream is an error, not garbage.
  EXPECT_EQ(Evaluate("Result = GameUtil.GetFileTxt(Root .. 'dir/a.txt', true)")
                .rfind("error: GetFileTxt: ", 0),
            0u);
}

TEST_F(GameUtilFiles, WritingPlainAndCompressedText) {
  // The third argument asks for compression when writing and for decompression when reading. The
  // nil before the bar is the result of the write itself. A number is written as its text, but nil
  // is refused.
  Check({
      {"GameUtil.WriteStringToFile(Root .. 'out.txt', 'x', true), "
       "GameUtil.GetFileTxt(Root .. 'out.txt', true)",
       "nil|x"},
      {"GameUtil.WriteStringToFile(Root .. 'plain.txt', '汉字'), "
       "GameUtil.GetFileTxt(Root .. 'plain.txt')",
       "nil|汉字"},
      {"GameUtil.WriteStringToFile(Root .. 'n.txt', 12.5), GameUtil.GetFileTxt(Root .. 'n.txt')",
       "nil|12.5"},
      {"GameUtil.WriteStringToFile(Root .. 'x.txt', nil)",
       "error: WriteStringToFile: param 1 or 2 must be string"},
      {"GameUtil.WriteStringToFile(nil, 'x')",
       "error: WriteStringToFile: param 1 or 2 must be string"},
  });
  EXPECT_EQ(Read("plain.txt"), "汉字");  // no byte-order mark
  // Reading the raw file shows that it really holds a Brotli stream. The round trip in Lua would
  // also succeed if both functions ignored the flag.
  const std::string packed = Read("out.txt");
  const auto unpacked = script::BrotliCodec::Decompress(
      {reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()});
  ASSERT_TRUE(unpacked);
  EXPECT_EQ(std::string(unpacked->begin(), unpacked->end()), "x");
}

TEST_F(GameUtilFiles, AFailedWriteKeepsTheOldFile) {
  Write("dir/kept.txt", "old");
  // The new content cannot be staged: something else is where its temporary file goes.
  fs::create_directory(temp.path() / "dir" / ("kept.txt.tmp" + std::to_string(::getpid())));
  // The folder made above blocks the temporary file, whose name is the target's plus ".tmp" and
  // the process id. If the writer names that file differently, the write goes through and this
  // test has to follow.
  const std::string error = Eval("GameUtil.WriteStringToFile(Root .. 'dir/kept.txt', 'new')");
  EXPECT_EQ(error.rfind("error: WriteStringToFile: cannot write ", 0), 0u) << error;
  EXPECT_EQ(Read("dir/kept.txt"), "old");
  // Writing does not create missing folders: it fails just as a blocked write does.
  EXPECT_EQ(Eval("GameUtil.WriteStringToFile(Root .. 'missing/x.txt', 'new')")
                .rfind("error: WriteStringToFile: cannot write ", 0),
            0u);
}

TEST_F(GameUtilFiles, UserFilesDirectoryComesFromTheSettings) {
  // The path is static and would outlast this test, so it is put back at the end.
  const std::string saved = host::VelGlobal::persistentDataPath;
  host::VelGlobal::persistentDataPath = "/data/files";
  EXPECT_EQ(Eval("GameUtil.GetUserFilesDirectory()"), "/data/files/userdoc/");
  host::VelGlobal::persistentDataPath = saved;
}

}  // namespace
