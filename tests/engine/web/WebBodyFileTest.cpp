/*
 * Checks how a download that continues a partly kept file treats each kind of answer. For every
 * case the file is reset, a local server sends one prepared answer, and the client is polled until
 * the request is done. The test then compares the file, the body left in memory and the headers
 * the server received.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>

#include "EngineFixture.h"
#include "HttpPeer.h"
#include "TempFolder.h"
#include "engine/web/WebRequests.h"

namespace {

using namespace std::chrono_literals;
using engine::WebRequestSpec;
using testsupport::HttpPeer;

// Reads in binary mode so the bytes compare exactly. A file that does not open gives an empty
// string.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each header passed in must end with its own line break, as the next one follows directly.
std::string Answer(int status, const std::string& headers, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) + " X\r\n" + headers +
         "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// A body file kept "0123" of "0123456789": which answers continue it, which rewrite it, and which
// leave it alone with their body in memory.
TEST(WebBodyFileTest, AnswersContinueRewriteOrLeaveTheFile) {
  struct Case {
    const char* name;
    std::uint64_t resumeFrom;
    std::string answer;
    std::string file;  // afterwards
    bool inFile;
    std::uint64_t resumedFrom;
    std::string memory;
  };
  const std::string etag = "ETag: \"5f-a\"\r\n";
  const Case cases[] = {
      {"206 from the kept length", 4,
       Answer(206, etag + "Content-Range: bytes 4-9/10\r\n", "456789"), "0123456789", true, 4, ""},
      {"200: the validator changed or Range is ignored", 4, Answer(200, etag, "abcdefghij"),
       "abcdefghij", true, 0, ""},
      {"200 with no body", 4, Answer(200, etag, ""), "", true, 0, ""},
      {"206 of another range", 4,
       Answer(206, etag + "Content-Range: bytes 2-9/10\r\n", "23456789"), "0123", false, 0,
       "23456789"},
      {"416", 4, Answer(416, "", "no such range"), "0123", false, 0, "no such range"},
      {"404", 4, Answer(404, "", "not here"), "0123", false, 0, "not here"},
      {"a fresh file: no Range asked", 0, Answer(200, etag, "abcdefghij"), "abcdefghij", true, 0,
       ""},
  };
  testsupport::TempFolder folder("body-file");
  engine::WebRequests web;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Guards the request text, which the server's callback writes while the test runs. The server
    // is declared after both and so is destroyed before them.
    std::mutex mutex;
    std::string request;
    HttpPeer peer([&](const std::string& received) {
      std::lock_guard lock(mutex);
      request = received;
      return HttpPeer::Answer{c.answer};
    });
    const std::filesystem::path file = folder.path() / "pack.part";
    // The temporary stream closes at the end of this statement, so the four bytes are on disk
    // before the request is sent.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "0123";
    WebRequestSpec spec = WebRequestSpec::Get(peer.Url("pack"));
    spec.bodyFile = WebRequestSpec::BodyFile{file.string(), c.resumeFrom, "\"5f-a\""};
    const auto sent = web.Send(std::move(spec));
    ASSERT_TRUE(testsupport::PollUntil([&] { return sent->isDone(); }, [&] { web.Deliver(); }, 5s));
    EXPECT_EQ(Contents(file), c.file);
    EXPECT_EQ(sent->bodyInFile(), c.inFile);
    EXPECT_EQ(sent->resumedFrom(), c.resumedFrom);
    EXPECT_EQ(sent->text(), c.memory);
    if (c.inFile) {
      EXPECT_EQ(sent->validator(), "\"5f-a\"");
      // The count includes the kept bytes: 4 kept and 6 received make 10 for the continued file.
      EXPECT_EQ(sent->downloadedBytes(), c.file.size());
    }
    std::lock_guard lock(mutex);
    const bool ranged = request.find("Range: bytes=4-\r\n") != std::string::npos &&
                        request.find("If-Range: \"5f-a\"\r\n") != std::string::npos;
    // The range and its validator must go out together when resuming from 4; starting from 0 must
    // not send the pair.
    EXPECT_EQ(ranged, c.resumeFrom > 0) << request;
  }
}

}  // namespace
