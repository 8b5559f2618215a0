/*
 * Exercises a file writer on real temporary folders, through a direct call that returns its result
 * and through a worker that queues writes with optional callbacks. Between them the direct tests
 * compare contents, mode bits, error text and the folder listing. The worker tests submit writes,
 * then poll DeliverCompleted until callbacks have run or let the worker go out of scope. Order
 * matters: a submitted file is read back once its own or a later callback has run, or once the
 * worker's destructor has returned.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PollUntil.h"
#include "TempDir.h"
#include "engine/io/FileWriteWorker.h"

namespace {

using engine::FileWriteWorker;
using testsupport::TempDir;

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(FileWriteWorker, WritesWholeFilesReplacingWhatWasThere) {
  struct Case {
    const char* name;
    const char* before;  // nullptr: no file yet
    std::string contents;
  };
  // The explicit length 6 keeps the bytes after the embedded NUL; built from the literal alone,
  // the string would end after "a".
  const std::vector<Case> cases = {
      {"a new file", nullptr, "hello"},
      {"a longer file is cut to the new length", "a much longer old text", "short"},
      {"bytes kept exactly", "x", std::string("a\0b\r\n\xff", 6)},
      {"empty contents empty the file", "old", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir / "file.txt";
    if (c.before != nullptr) TempDir::Write(path, c.before);
    const auto result = FileWriteWorker::WriteWhole(path, Bytes(c.contents));
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(TempDir::Read(path), c.contents);
    EXPECT_EQ(dir.Listing(), "file.txt") << "no temporary file is left";
  }
}

TEST(FileWriteWorker, KeepsTheModeOfTheFileItReplaces) {
  TempDir dir;
  const std::string path = dir / "script.sh";
  TempDir::Write(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0750), 0);
  ASSERT_TRUE(FileWriteWorker::WriteWhole(path, Bytes("new")).ok);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries, leaving the permissions with the
  // setuid, setgid and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0750u);
}

TEST(FileWriteWorker, AFailedWriteSaysWhyAndLeavesNothingBehind) {
  struct Case {
    const char* name;
    std::string relative;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"missing folder", "missing/file.txt", "No such file or directory"},
      {"a file where a folder should be", "plain/file.txt", "Not a directory"},
      {"the target is a folder", "folder", "Is a directory"},
      {"NUL inside the path", std::string("file\0.txt", 9), "path contains a NUL character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TempDir::Write(dir / "plain", "kept");
    std::filesystem::create_directory(dir.path() / "folder");
    // Taken after the setup, so a stray temporary file or a newly made "missing" folder would show
    // up as a difference.
    const std::string before = dir.Listing();
    const auto result =
        FileWriteWorker::WriteWhole((dir.path() / "").string() + c.relative, Bytes("data"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, c.reason);
    EXPECT_EQ(dir.Listing(), before);
    EXPECT_EQ(TempDir::Read(dir / "plain"), "kept");
  }
  // Tested apart from the table, because the loop puts the folder in front of each path and so
  // can't produce an empty one.
  EXPECT_EQ(FileWriteWorker::WriteWhole("", Bytes("data")).error, "empty path");
}

TEST(FileWriteWorker, ResultsComeBackInOrderOnTheDeliveringThread) {
  TempDir dir;
  FileWriteWorker worker;
  std::vector<std::string> done;
  const auto caller = std::this_thread::get_id();
  for (const char* name : {"a", "missing/b", "c"}) {
    // The name is captured by value since the loop variable is gone when the callback runs. The
    // list needs no lock as long as callbacks stay on the polling thread, which the first check
    // confirms.
    worker.Submit(dir / name, Bytes(name), [&, name](const FileWriteWorker::Result& r) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      done.push_back(std::string(name) + (r.ok ? " ok" : " failed"));
    });
  }
  testsupport::PollUntil([&] { return done.size() >= 3; }, [&] { worker.DeliverCompleted(); });
  EXPECT_EQ(done, (std::vector<std::string>{"a ok", "missing/b failed", "c ok"}));
  EXPECT_EQ(TempDir::Read(dir / "c"), "c");
}

TEST(FileWriteWorker, DestroyingItFinishesEverySubmittedWrite) {
  TempDir dir;
  {
    FileWriteWorker worker;
    // No callbacks and no delivery here: the inner scope's end alone must finish the queue. Twenty
    // writes share one file, so "19" survives only if the last submitted is also the last written.
    for (int i = 0; i < 20; ++i) worker.Submit(dir / "same", Bytes(std::to_string(i)), {});
    worker.Submit(dir / "other", Bytes("last"), {});
  }
  EXPECT_EQ(TempDir::Read(dir / "same"), "19") << "written in submission order";
  EXPECT_EQ(TempDir::Read(dir / "other"), "last");
  EXPECT_EQ(dir.Listing(), "other same");
}

// Listing the descriptor folder opens a descriptor itself; both counts include it, so it cancels
// out when they are compared.
std::size_t OpenFiles() {
  return static_cast<std::size_t>(std::distance(
      std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

// Batched writes are whole files in place as soon as they report; the next write flushed at
// once, and the end of the worker, flush them and let their files go.
TEST(FileWriteWorker, BatchedWritesKeepTheOrderAndHoldNoFileOpenAfterAFlush) {
  TempDir dir;
  const std::size_t openBefore = OpenFiles();
  std::vector<std::string> done;
  {
    FileWriteWorker worker;
    // The first 50 names are written twice: pack7 gets 7 and then 107, while pack99 gets just 99.
    for (int i = 0; i < 150; ++i) {
      worker.Submit(
          dir / ("pack" + std::to_string(i % 100)), Bytes(std::to_string(i)),
          [&, i](const FileWriteWorker::Result& r) {
            // Only failures are recorded, so a failed pack would come ahead of "list ok" and break
            // the comparison below.
            if (!r.ok) done.push_back(std::to_string(i) + " " + r.error);
          },
          FileWriteWorker::Flush::Batched);
    }
    worker.Submit(dir / "list", Bytes("after the packs"), [&](const FileWriteWorker::Result& r) {
      done.push_back(r.ok ? "list ok" : "list " + r.error);
    });
    // Without a callback nothing reports this write, so its contents are checked after the worker
    // is destroyed.
    worker.Submit(dir / "tail", Bytes("batched, flushed at the end"), {},
                  FileWriteWorker::Flush::Batched);
    testsupport::PollUntil([&] { return !done.empty(); }, [&] { worker.DeliverCompleted(); });
    EXPECT_EQ(done, std::vector<std::string>{"list ok"});
    EXPECT_EQ(TempDir::Read(dir / "pack7"), "107");
    EXPECT_EQ(TempDir::Read(dir / "pack99"), "99");
  }
  EXPECT_EQ(TempDir::Read(dir / "tail"), "batched, flushed at the end");
  EXPECT_EQ(OpenFiles(), openBefore);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_FALSE(FileWriteWorker::IsTemporaryName(entry.path().filename().string()))
        << entry.path();
}

TEST(FileWriteWorker, TemporaryNamesAreRecognised) {
  struct Case {
    std::string name;
    bool temporary;
  };
  // A temporary name needs a non-empty stem, a dot, digits, a hyphen, digits and a final ".tmp";
  // each rejected name breaks one part of that.
  const std::vector<Case> cases = {
      {"pack.ab.1234-0.tmp", true}, {"ui/main.7-42.tmp", true}, {"pack.tmp", false},
      {"pack.12-.tmp", false},      {"pack.-3.tmp", false},     {".1-2.tmp", false},
      {"pack.1x-2.tmp", false},     {"pack.1-2.tmpx", false},
  };
  for (const Case& c : cases) {
    // The function gets the last path component, so "ui/main.7-42.tmp" is tested as
    // "main.7-42.tmp".
    EXPECT_EQ(FileWriteWorker::IsTemporaryName(std::filesystem::path(c.name).filename().string()),
              c.temporary)
        << c.name;
  }
}

}  // namespace
