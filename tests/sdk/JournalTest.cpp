// The journal's file: only a regular file is taken, and a write that fails (a full disk) stops
// the journal at its last whole line with the reason.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "TempDir.h"
#include "sdk/Journal.h"

namespace {

TEST(Journal, OnlyARegularFileIsTaken) {
  testsupport::TempDir temp;
  const std::string fifo = (temp.path() / "journal.fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {std::string("/dev/full"), fifo, temp.path().string()}) {
    sdk::Journal journal;
    EXPECT_EQ(journal.Open(path), path + ": not a regular file");
    EXPECT_FALSE(journal.open());
  }
}

// In a child process whose files may grow to 300 bytes: the lines that fit are kept whole, the
// rest is not written, and the reason says why.
TEST(Journal, AFailedWriteStopsAtTheLastWholeLineWithTheReason) {
  testsupport::TempDir temp;
  const std::string path = (temp.path() / "journal.jsonl").string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    const rlimit limit{300, 300};
    setrlimit(RLIMIT_FSIZE, &limit);
    sdk::Journal journal;
    if (!journal.Open(path).empty()) _exit(10);
    for (int i = 0; i < 20; ++i) journal.Record("store", "Buy", {{"item", "gem"}});
    _exit(journal.failure() == "cannot write " + path + ": File too large" && !journal.open() ? 0
                                                                                              : 11);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(text.empty());
  EXPECT_LE(text.size(), 300u);
  EXPECT_EQ(text.back(), '\n');
}

}  // namespace
