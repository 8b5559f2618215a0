/*
 * Checks how a byte stream is cut back into messages: framed bytes go in through Feed, Next is
 * called until it stops returning Message, and input that cannot be framed must give Bad with a
 * reason.
 */
#include <gtest/gtest.h>

#include <string>

#include "devtools/debugger/DapFramer.h"

namespace {

using devtools::DapFramer;

TEST(DapFramer, MessagesComeWholeHoweverTheBytesArrive) {
  // The second message has an extra header and a lower-case length name, so header names must
  // match whatever their case and others must be passed over.
  const std::string two = DapFramer::Frame("{\"a\":1}") + "X-Other: 1\r\ncontent-length: 2\r\n\r\n{}";
  // The last step feeds both messages at once, so one Feed can leave two for Next.
  for (std::size_t step : {std::size_t(1), std::size_t(3), two.size()}) {
    DapFramer framer;
    std::vector<std::string> bodies;
    for (std::size_t at = 0; at < two.size(); at += step) {
      framer.Feed(std::string_view(two).substr(at, step));
      std::string body, error;
      while (framer.Next(body, error) == DapFramer::Result::Message) bodies.push_back(body);
      EXPECT_TRUE(error.empty()) << error;
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"{\"a\":1}", "{}"})) << "step " << step;
  }
}

TEST(DapFramer, BytesThatBreakTheFramingAreRefusedWithTheReason) {
  const struct {
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"hello\r\n\r\n", "without Content-Length"},
      {"Content-Length: ten\r\n\r\n", "bad Content-Length"},
      {"Content-Length: -4\r\n\r\n", "bad Content-Length"},
      {"Content-Length: 99999999999\r\n\r\n", "bytes (at most"},
      {std::string(5000, 'x'), "no message header in the first 4096 bytes"},
      {"Content-Length: 1\r\n" + std::string(5000, 'y') + "\r\n\r\n", "longer than 4096"},
  };
  for (const auto& c : cases) {
    DapFramer framer;
    framer.Feed(c.bytes);
    std::string body, error;
    EXPECT_EQ(framer.Next(body, error), DapFramer::Result::Bad) << c.bytes.substr(0, 30);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
