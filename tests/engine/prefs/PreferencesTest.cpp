/*
 * Tests a store of typed values under string keys, kept in an SQLite file. Most tests write
 * through one Preferences object, let it close at the end of a block and read the file back
 * through another, so they check what reached the disk and not just memory. Others hand it files
 * it cannot use, or a path where no file can be made, and check what it moves aside, logs and
 * still offers. The last test kills a writing process and looks for every value it had reported as
 * stored. Each test works in its own folder and reads the engine's errors through capture_.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/prefs/Preferences.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class PreferencesTest : public ::testing::Test {
 protected:
  // The process id and the test's name keep parallel runs apart. The folder is removed first
  // because an earlier run with the same id may have left one behind.
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) /
           ("prefs_" + std::to_string(getpid()) + "_" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "prefs.sqlite";
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  fs::path file_;
  // Collects messages over the whole test, so a test that loops over cases must clear it to count
  // per case.
  testsupport::LogCapture capture_;
};

// Keys that break if they are pasted into SQL text or cut at a nul byte. The one with a nul needs
// its length, 10, spelled out, or the string would end after three characters.
const std::string kAwkwardKeys[] = {
    "plain", "", "中文键", std::string("nul\0inside", 10), "'; DROP TABLE prefs; --", "?1",
};

TEST_F(PreferencesTest, ValuesRoundTripPerTypeAndAcrossReopen) {
  // Covers an embedded nul, a long text and bytes that are not valid UTF-8; all must come back
  // unchanged.
  const std::vector<std::string> strings = {
      "", "hello", "中文 текст", std::string("a\0b", 3), std::string(100000, 'x'), "\xff\xfe"};
  const std::vector<std::int32_t> ints = {0, -1, 42, std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max()};
  const std::vector<float> floats = {0.0f,
                                     -1.5f,
                                     3.14159274f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::denorm_min(),
                                     -std::numeric_limits<float>::infinity()};
  // Builds names such as plain/s0, so the values of the three types never share a key.
  const auto key = [](const std::string& base, const char* type, std::size_t i) {
    return base + "/" + type + std::to_string(i);
  };
  // Runs on the store that wrote the values and again on the reopened one. The defaults passed
  // here differ from every stored value, so a failed read cannot pass for a good one.
  const auto check = [&](const Preferences& prefs) {
    for (const std::string& base : kAwkwardKeys) {
      for (std::size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(prefs.GetString(key(base, "s", i), "default"), strings[i]) << base << i;
      }
      for (std::size_t i = 0; i < ints.size(); ++i) {
        EXPECT_EQ(prefs.GetInt(key(base, "i", i), 7), ints[i]) << base << i;
      }
      for (std::size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(prefs.GetFloat(key(base, "f", i), 7), floats[i]) << base << i;
      }
      // NaN is not equal to itself, so it needs a check of its own. SQLite also turns a NaN bound
      // as a double into NULL.
      EXPECT_TRUE(std::isnan(prefs.GetFloat(base + "/nan", 7)));
    }
  };
  {
    // The block closes this store before the file is opened again.
    Preferences prefs(file_);
    ASSERT_TRUE(prefs.persistent());
    for (const std::string& base : kAwkwardKeys) {
      for (std::size_t i = 0; i < strings.size(); ++i) {
        ASSERT_TRUE(prefs.SetString(key(base, "s", i), strings[i]));
      }
      for (std::size_t i = 0; i < ints.size(); ++i)
        ASSERT_TRUE(prefs.SetInt(key(base, "i", i), ints[i]));
      for (std::size_t i = 0; i < floats.size(); ++i) {
        ASSERT_TRUE(prefs.SetFloat(key(base, "f", i), floats[i]));
      }
      ASSERT_TRUE(prefs.SetFloat(base + "/nan", std::numeric_limits<float>::quiet_NaN()));
    }
    check(prefs);
  }
  // Reopened without Save: every set was written through.
  Preferences reopened(file_);
  check(reopened);
  EXPECT_TRUE(reopened.Save());
  EXPECT_TRUE(capture_.Errors().empty());
}

// A key holds one value of one type: each set replaces the value and its type. Reads do not
// convert, so the text 5 is not an int, and an int is not a float.
TEST_F(PreferencesTest, AKeyOfAnotherTypeReadsAsTheDefault) {
  Preferences prefs(file_);
  prefs.SetInt("k", 5);
  EXPECT_EQ(prefs.GetString("k", "d"), "d");
  EXPECT_EQ(prefs.GetFloat("k", 2.5f), 2.5f);
  EXPECT_TRUE(prefs.HasKey("k"));

  prefs.SetString("k", "5");
  EXPECT_EQ(prefs.GetInt("k", -3), -3);
  EXPECT_EQ(prefs.GetString("k"), "5");

  prefs.SetFloat("k", 1.0f);
  EXPECT_EQ(prefs.GetInt("k", -3), -3);
  EXPECT_EQ(prefs.GetString("k", "d"), "d");
  EXPECT_EQ(prefs.GetFloat("k"), 1.0f);

  EXPECT_FALSE(prefs.HasKey("missing"));
  EXPECT_EQ(prefs.GetInt("missing", 9), 9);
  EXPECT_EQ(prefs.GetString("missing"), "");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllPersist) {
  {
    Preferences prefs(file_);
    prefs.SetInt("a", 1);
    prefs.SetString("b", "2");
    prefs.SetFloat("c", 3);
    EXPECT_TRUE(prefs.DeleteKey("a"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(prefs.DeleteKey("never set"));
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("a", -1), -1);
    EXPECT_TRUE(prefs.HasKey("b"));
  }
  {
    Preferences prefs(file_);
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetString("b"), "2");
    EXPECT_TRUE(prefs.DeleteAll());
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_FALSE(prefs.HasKey("c"));
    // Written after DeleteAll, so the third opening can tell a store that was emptied from one
    // that stopped working.
    prefs.SetInt("after", 4);
  }
  Preferences prefs(file_);
  EXPECT_FALSE(prefs.HasKey("b"));
  EXPECT_EQ(prefs.GetInt("after"), 4);
}

// SQLite takes a file of zero bytes as a new database, so it must not be moved aside like a
// damaged one.
TEST_F(PreferencesTest, AnEmptyFileIsAnEmptyDatabase) {
  std::ofstream(file_).close();
  Preferences prefs(file_);
  EXPECT_TRUE(prefs.persistent());
  EXPECT_TRUE(prefs.SetInt("x", 1));
  EXPECT_TRUE(capture_.Errors().empty());
  EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite.corrupt"));
}

// Writes a file of several pages of values, closes it, then damages its content.
void WriteDamagedDatabase(const fs::path& file) {
  {
    Preferences prefs(file);
    // 500 values of 200 bytes make at least 100,000 bytes, so the damage below falls well inside
    // the file.
    for (int i = 0; i < 500; ++i) prefs.SetString("key" + std::to_string(i), std::string(200, 'v'));
  }
  // Opening for both reading and writing keeps the content; writing alone would empty the file.
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  // Bytes 8192 to 24575 are overwritten. The header at the start stays whole, so the file still
  // looks like a database.
  f.seekp(4096 * 2);
  const std::string garbage(4096 * 4, '\x5a');
  f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

// A SQLite file of another program whose "prefs" table has another shape.
void WriteForeignDatabase(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', 'b')",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// A sound SQLite file with tables but no prefs table: someone else's data, to be moved aside
// although nothing in it is broken.
void WriteOtherTables(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE scores(v INTEGER)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

TEST_F(PreferencesTest, UnusableFilesAreMovedAsideAndAnEmptyDatabaseStarts) {
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& f) { std::ofstream(f) << std::string(5000, 'g'); }},
      {"garbage after a valid header",
       [](const fs::path& f) {
         // The nul belongs to SQLite's 16-byte header, and streaming the literal would leave it
         // out, so it is written by itself.
         std::ofstream(f) << "SQLite format 3" << '\0' << std::string(5000, '\x7f');
       }},
      {"damaged pages", WriteDamagedDatabase},
      {"foreign database", WriteForeignDatabase},
      {"database of other tables", WriteOtherTables},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a fresh folder the copy from the case before would still be there, and the next one
    // would get a numbered name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    capture_.Clear();
    c.make(file_);
    // Read before the store opens the file, to compare with the moved copy.
    const std::string original = ReadAll(file_);
    {
      Preferences prefs(file_);
      EXPECT_TRUE(prefs.persistent());
      ASSERT_EQ(capture_.Errors().size(), 1u);
      EXPECT_NE(capture_.Errors()[0].find("moved it to " + file_.string() + ".corrupt"),
                std::string::npos)
          << capture_.Errors()[0];
      EXPECT_FALSE(prefs.HasKey("key1"));
      EXPECT_TRUE(prefs.SetString("fresh", "start"));
      EXPECT_TRUE(prefs.Save());
    }
    // Compared inside EXPECT_TRUE so that a failure does not print the whole binary content.
    EXPECT_TRUE(ReadAll(dir_ / "prefs.sqlite.corrupt") == original) << "moved copy changed";
    Preferences reopened(file_);
    EXPECT_EQ(reopened.GetString("fresh"), "start");
    // Still one error: the replacement database opens without complaint.
    EXPECT_EQ(capture_.Errors().size(), 1u);
  }
}

// The first bad file takes the plain .corrupt name and the second gets .corrupt.1, so both
// contents survive.
TEST_F(PreferencesTest, AnEarlierCorruptCopyIsNeverOverwritten) {
  std::ofstream(file_) << std::string(5000, '1');
  { Preferences first(file_); }
  std::ofstream(file_, std::ios::trunc) << std::string(5000, '2');
  { Preferences second(file_); }
  EXPECT_EQ(ReadAll(dir_ / "prefs.sqlite.corrupt"), std::string(5000, '1'));
  EXPECT_EQ(ReadAll(dir_ / "prefs.sqlite.corrupt.1"), std::string(5000, '2'));
}

// A regular file stands where the folder should be, so no database can be made there. Values still
// work for the life of the object, but Save reports failure because nothing reaches the disk.
TEST_F(PreferencesTest, WithNoUsableFileValuesLiveInMemoryAndSaveFails) {
  std::ofstream(dir_ / "not_a_folder") << "x";
  Preferences prefs(dir_ / "not_a_folder" / "prefs.sqlite");
  EXPECT_FALSE(prefs.persistent());
  EXPECT_TRUE(capture_.Contains("kept in memory"));
  EXPECT_TRUE(prefs.SetInt("level", 3));
  EXPECT_EQ(prefs.GetInt("level"), 3);
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(ReadAll(dir_ / "not_a_folder"), "x");
}

TEST_F(PreferencesTest, CreatesMissingParentFolders) {
  const fs::path nested = dir_ / "a" / "b" / "prefs.sqlite";
  { Preferences(nested).SetInt("x", 1); }
  // The object that wrote the value was a temporary, closed at the end of its statement, so this
  // reads from the file.
  EXPECT_EQ(Preferences(nested).GetInt("x"), 1);
}

// Reads one int from the pipe; false on end of file or after the timeout.
bool ReadIndex(int fd, int& value, int timeoutMs) {
  // poll returns 0 on a timeout and -1 on an error; both count as no index. When the writer is
  // gone it returns 1, and read then gives 0 bytes, which is also false.
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) != 1) return false;
  return read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

// The child stores a value and only then reports its index through the pipe. The parent kills it
// without warning and expects every reported value in the file.
TEST_F(PreferencesTest, NothingSetBeforeAKillIsLost) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // No store is open at this point, because an SQLite connection must not be carried across a
  // fork.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    Preferences prefs(file_);
    prefs.SetString("name", "player");
    prefs.SetInt("level", 12);
    prefs.SetFloat("volume", 0.25f);
    // _exit skips the cleanup and exit handlers copied from the test process. The codes 2 to 5
    // tell which call failed and appear in the parent's message.
    if (!prefs.Save()) _exit(2);
    // Keep writing until killed; each index is reported once its value is stored.
    for (int i = 0;; ++i) {
      if (!prefs.SetInt("k" + std::to_string(i), i)) _exit(3);
      // Saves only now and then, so a kill will mostly land after sets that no Save followed.
      if (i % 50 == 0 && !prefs.Save()) _exit(4);
      if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(5);
    }
  }
  // While the parent held this end open, the pipe would never report end of file after the child's
  // death.
  close(pipeFds[1]);
  int last = -1;
  int index = 0;
  while (last < 300 && ReadIndex(pipeFds[0], index, 10000)) last = index;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // A child that gave up by itself has an exit code instead of a signal, and fails here.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  // Indices the child reported before it died.
  while (ReadIndex(pipeFds[0], index, 0)) last = index;
  close(pipeFds[0]);
  ASSERT_GE(last, 300);

  Preferences prefs(file_);
  EXPECT_EQ(prefs.GetString("name"), "player");
  EXPECT_EQ(prefs.GetInt("level"), 12);
  EXPECT_EQ(prefs.GetFloat("volume"), 0.25f);
  // The child may have stored one more value than it reported; that one is not checked.
  for (int i = 0; i <= last; ++i) {
    ASSERT_EQ(prefs.GetInt("k" + std::to_string(i), -1), i) << "k" << i << " of " << last;
  }
  EXPECT_TRUE(capture_.Errors().empty());
}

}  // namespace
