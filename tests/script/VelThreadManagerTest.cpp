/*
 * Exercises the background file writer directly through VelThreadManager and from scripts through
 * GameUtil.WriteStringAsync. Writes wait in a queue and are handed over one at a time; the main
 * thread takes each result in a frame before the next write starts. Tests therefore queue writes,
 * run frames with Drain(), then compare the log lines, as Outcomes() reduces them, with the files
 * on disk. Destroying the engine must also finish the queue, without further frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TimerFixture.h"
#include "script/VelThreadManager.h"

namespace {

using script::VelThreadManager;
using testsupport::TempDir;

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

class BackgroundWriteTest : public scripttest::TimerFixture {
 protected:
  BackgroundWriteTest() { OpenState(); }

  // Looked up on every call because Restart() replaces the engine, which would leave a stored
  // reference pointing at the old one's writer.
  VelThreadManager& writer() { return VelThreadManager::GetInstance(engine()); }
  void Write(const std::string& name, const std::string& contents) {
    writer().WriteAsync(Bytes(contents), dir / name);
  }

  // Frames until nothing is queued (bounded, for a stuck writer).
  void Drain() {
    // A fatal failure here only leaves Drain(); the calling test carries on with its own checks.
    ASSERT_TRUE(FramesUntil([&] { return writer().pendings().empty(); }, std::chrono::seconds(5)));
  }

  // The "写入文件成功=" and "写入文件失败=" lines, as "ok <name>" and "failed <name> <reason>".
  std::vector<std::string> Outcomes() const {
    std::vector<std::string> out;
    // Joining with an empty name ends the prefix in a separator, so what follows it in a message
    // is the name relative to the folder.
    const std::string okPrefix = "写入文件成功=" + (dir.path() / "").string();
    const std::string failedPrefix = "写入文件失败=" + (dir.path() / "").string();
    for (const auto& line : capture.Lines()) {
      if (line.message.rfind(okPrefix, 0) == 0) {
        const std::string rest = line.message.substr(okPrefix.size());
        // A success line ends in the name, two spaces and a count made of digits only. The count
        // varies from run to run, so it is checked here and left out of the result.
        out.push_back("ok " + rest.substr(0, rest.find("  ")));
        const std::string ms = rest.substr(rest.find("  ") + 2);
        EXPECT_EQ(ms.find_first_not_of("0123456789"), std::string::npos) << line.message;
        EXPECT_EQ(line.type, engine::LogType::Info);
      } else if (line.message.rfind(failedPrefix, 0) == 0) {
        // The reason is kept whole, including the two spaces that separate it from the name.
        out.push_back("failed " + line.message.substr(failedPrefix.size()));
        EXPECT_EQ(line.type, engine::LogType::Error);
      }
    }
    return out;
  }

  TempDir dir;
};

TEST_F(BackgroundWriteTest, WritesOneAtATimeInArrivalOrder) {
  Write("a", "1");
  Write("b", "2");
  Write("c", "3");
  EXPECT_TRUE(writer().writing());
  // The write in progress still counts as pending until a frame takes its result, hence three and
  // not two.
  EXPECT_EQ(writer().pendings().size(), 3u);
  // Only the first has been handed over; the others wait for its result on the main thread.
  testsupport::WaitUntil([&] { return TempDir::Read(dir / "a") != "<missing>"; });
  EXPECT_EQ(dir.Listing(), "a");
  Drain();
  EXPECT_EQ(Outcomes(), (std::vector<std::string>{"ok a", "ok b", "ok c"}));
  EXPECT_EQ(TempDir::Read(dir / "b") + TempDir::Read(dir / "c"), "23");
}

TEST_F(BackgroundWriteTest, TheLatestContentsReachTheFile) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> writes;  // (file, contents), in one frame
    std::vector<std::string> outcomes;
    std::vector<std::pair<std::string, std::string>> files;
  };
  // The entry being written is never changed, but one still waiting is overwritten in place. With
  // "first", "second", "third" for one file, "first" is in progress, "second" is queued and then
  // becomes "third", so there are two outcomes. In a, b, c, b the second b takes over the first
  // one's slot ahead of c.
  const std::vector<Case> cases = {
      {"a second write while the first is being written is written after it",
       {{"f", "first"}, {"f", "second"}},
       {"ok f", "ok f"},
       {{"f", "second"}}},
      {"a queued write that has not started takes the newer contents",
       {{"f", "first"}, {"f", "second"}, {"f", "third"}},
       {"ok f", "ok f"},
       {{"f", "third"}}},
      {"the replaced entry keeps its place in the queue",
       {{"a", "a1"}, {"b", "b1"}, {"c", "c1"}, {"b", "b2"}},
       {"ok a", "ok b", "ok c"},
       {{"a", "a1"}, {"b", "b2"}, {"c", "c1"}}},
      {"a shorter write truncates",
       {{"f", "a much longer first text"}, {"f", "short"}},
       {"ok f", "ok f"},
       {{"f", "short"}}},
      {"empty contents and an empty path are ignored",
       {{"f", "kept"}, {"f", ""}, {"", "lost"}},
       {"ok f"},
       {{"f", "kept"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The new engine starts with an empty queue. The log is cleared after the restart, since
    // Outcomes() reads every captured line and would count those of earlier cases.
    Restart();
    capture.Clear();
    std::string script;  // the writes of one frame, as a game makes them
    for (const auto& [file, contents] : c.writes) {
      // An empty name is passed as an empty string, because joining it to the folder would give
      // the folder's own path.
      script += "GameUtil.WriteStringAsync([[" + (file.empty() ? std::string() : dir / file) +
                "]], [[" + contents + "]]) ";
    }
    // All the writes run in one chunk with no frame between them, so the first cannot be completed
    // on the main thread before the rest arrive.
    ASSERT_TRUE(Run(script));
    Drain();
    EXPECT_EQ(Outcomes(), c.outcomes);
    for (const auto& [file, contents] : c.files) EXPECT_EQ(TempDir::Read(dir / file), contents);
  }
}

TEST_F(BackgroundWriteTest, AnEmptyWriteLeavesAnExistingFileAlone) {
  TempDir::Write(dir / "f", "existing");
  Write("f", "");
  // Nothing is queued at all; the frames that follow would give a wrongly accepted write time to
  // truncate the file.
  EXPECT_TRUE(writer().pendings().empty());
  Frames(3);
  EXPECT_EQ(TempDir::Read(dir / "f"), "existing");
}

TEST_F(BackgroundWriteTest, AFailedWriteIsLoggedAndTheQueueGoesOn) {
  TempDir::Write(dir / "plain", "x");
  // The writer does not create parent folders, so the first path has no folder to go in, and the
  // second treats the regular file "plain" as one.
  Write("missing/f", "1");
  Write("plain/f", "2");
  Write("ok", "3");
  Drain();
  EXPECT_EQ(Outcomes(), (std::vector<std::string>{"failed missing/f  No such file or directory",
                                                  "failed plain/f  Not a directory", "ok ok"}));
  EXPECT_EQ(TempDir::Read(dir / "ok"), "3");
}

TEST_F(BackgroundWriteTest, QueuedWritesStillHappenAtQuit) {
  Write("a", "1");
  Write("b", "2");
  // The first "a" is already in progress, so this becomes a third entry behind "b" instead of
  // replacing it, and "3" is what the file must end with.
  Write("a", "3");
  engine().Shutdown();
  // No frame runs after the writes, so the rest of the queue depends on this teardown; the files
  // may be read only once it returns.
  engine_.reset();  // the writer finishes what it was given
  EXPECT_EQ(TempDir::Read(dir / "a") + TempDir::Read(dir / "b"), "32");
  EXPECT_EQ(dir.Listing(), "a b");
}

TEST_F(BackgroundWriteTest, WriteStringAsyncFromScripts) {
  struct Case {
    std::string args;
    std::string error;  // empty: written
    std::string contents;
  };
  const std::string path = "'" + dir / "s.txt" + "'";
  // Numbers are accepted and written as Lua prints them, while nil, booleans and tables are
  // refused. The text with a zero byte needs its explicit length of 4 (two bytes for the accented
  // letter, the zero, the x), or the expected string would stop at the zero.
  const std::vector<Case> cases = {
      {path + ", 'text'", "", "text"},
      {path + ", 'é\\0x'", "", std::string("é\0x", 4)},
      {path + ", 12.5", "", "12.5"},
      {path + ", nil", "WriteStringAsync: param 1 or 2 must be string", ""},
      {"nil, 'text'", "WriteStringAsync: param 1 or 2 must be string", ""},
      {path + ", {}", "WriteStringAsync: param 1 or 2 must be string", ""},
      {"true, 'text'", "WriteStringAsync: param 1 or 2 must be string", ""},
      {"", "WriteStringAsync: param 1 or 2 must be string", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Removed so that contents left by the previous case cannot pass for this one's.
    std::filesystem::remove(dir / "s.txt");
    const std::string args = c.args.empty() ? "" : ", " + c.args;
    ASSERT_TRUE(Run("ok, message = pcall(GameUtil.WriteStringAsync" + args + ")"));
    if (c.error.empty()) {
      EXPECT_EQ(Eval("ok"), "true") << Eval("message");
      Drain();
      EXPECT_EQ(TempDir::Read(dir / "s.txt"), c.contents);
    } else {
      EXPECT_EQ(Eval("ok"), "false");
      // Only the start is compared, since the traceback after the message varies.
      EXPECT_EQ(Eval("message").rfind(c.error + "\nstack traceback:", 0), 0u) << Eval("message");
      EXPECT_TRUE(writer().pendings().empty());
    }
  }
}

}  // namespace
