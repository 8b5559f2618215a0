/*
 * Checks that PackFile::Read returns the decrypted bytes of a pack, opened directly or through a
 * symlink, and that it turns down paths that do not lead to a regular file. The packs are made
 * with PackCipher, so both classes must agree on key and format.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>

#include "TempDir.h"
#include "engine/resources/PackCipher.h"
#include "engine/resources/PackFile.h"

namespace {

using engine::PackFile;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kKey = "0123456789abcdef";

TEST(PackFileTest, ReadsAndDecryptsARegularFileOrALinkToOne) {
  testsupport::TempDir dir;
  std::string error;
  const Bytes plain = {'z', 'i', 'p'};
  const Bytes cipher = engine::PackCipher::Encrypt(plain, kKey, error);
  // The stream is a temporary that closes at the end of this statement, so the bytes are written
  // out before Read opens the file.
  std::ofstream(dir / "pack", std::ios::binary)
      .write(reinterpret_cast<const char*>(cipher.data()), std::streamsize(cipher.size()));
  ASSERT_EQ(::symlink("pack", (dir / "link").c_str()), 0);
  for (const char* name : {"pack", "link"}) {
    Bytes out;
    EXPECT_TRUE(PackFile::Read(dir / name, kKey, out, error)) << error;
    EXPECT_EQ(out, plain);
  }
}

// A FIFO with no writer blocks whoever opens it for reading; a device never ends.
TEST(PackFileTest, OnlyRegularFilesAreOpened) {
  testsupport::TempDir dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::symlink("fifo", (dir / "fifo-link").c_str()), 0);
  struct Case {
    std::string path;
    const char* error;
  };
  const Case cases[] = {{fifo, "not a regular file"},
                        {dir / "fifo-link", "not a regular file"},
                        {"/dev/zero", "not a regular file"},
                        {dir.path().string(), "not a regular file"},
                        {dir / "missing", "No such file or directory"}};
  for (const Case& c : cases) {
    // Runs on its own thread so that an open that blocks shows up as a missed deadline.
    auto read = std::async(std::launch::async, [&] {
      Bytes out;
      std::string error;
      PackFile::Read(c.path, kKey, out, error);
      return error;
    });
    const bool returned = read.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // This must come before the assert: a failed assert leaves the test, and the future's
    // destructor then waits for the thread, which would hang while the open is still blocked.
    if (!returned) ::close(::open(fifo.c_str(), O_WRONLY));  // lets a blocked open return
    ASSERT_TRUE(returned) << c.path;
    EXPECT_EQ(read.get(), c.error) << c.path;
  }
}

}  // namespace
