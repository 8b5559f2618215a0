#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace devtools {

// The Debug Adapter Protocol's framing: each message is "Content-Length: N\r\n" (other header
// lines allowed and ignored), an empty line, then N bytes of JSON.
class DapFramer {
 public:
  static constexpr std::size_t kMaxHeader = 4096;
  static constexpr std::size_t kMaxBody = 16 << 20;

  enum class Result { NeedMore, Message, Bad };

  void Feed(std::string_view bytes) { buffer_.append(bytes); }
  // The next whole message's body; Bad (with the reason) when the bytes break the framing,
  // after which nothing more is read.
  Result Next(std::string& body, std::string& error);

  static std::string Frame(std::string_view body);

 private:
  std::string buffer_;
};

}  // namespace devtools
