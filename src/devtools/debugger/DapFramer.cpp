/*
 * Cuts the incoming byte stream into message bodies and puts the header on outgoing ones. Next
 * keeps no state besides the buffer: it reads the header anew on each call until the whole body is
 * there, then removes that one message. Several messages can arrive together, so the caller
 * repeats Next until it returns NeedMore.
 */
#include "devtools/debugger/DapFramer.h"

#include <charconv>

namespace devtools {
namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
    if (a != prefix[i]) return false;
  }
  return true;
}

}  // namespace

DapFramer::Result DapFramer::Next(std::string& body, std::string& error) {
  const std::size_t end = buffer_.find("\r\n\r\n");
  if (end == std::string::npos) {
    if (buffer_.size() <= kMaxHeader) return Result::NeedMore;
    error = "no message header in the first " + std::to_string(kMaxHeader) + " bytes";
    return Result::Bad;
  }
  if (end > kMaxHeader) {
    error = "a message header longer than " + std::to_string(kMaxHeader) + " bytes";
    return Result::Bad;
  }
  std::string_view header(buffer_.data(), end);
  // Marks that no length was seen; if the header repeats, the last one counts.
  long long length = -1;
  while (!header.empty()) {
    const std::size_t eol = header.find("\r\n");
    const std::string_view line = header.substr(0, eol);
    header = eol == std::string_view::npos ? std::string_view() : header.substr(eol + 2);
    constexpr std::string_view kLength = "content-length:";
    if (!StartsWithNoCase(line, kLength)) continue;
    std::string_view value = line.substr(kLength.size());
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    const auto [stop, failed] = std::from_chars(value.data(), value.data() + value.size(), length);
    // The whole value must be a number from 0 up: "12x", "-5" and an empty value are refused.
    if (failed != std::errc() || stop != value.data() + value.size() || length < 0) {
      error = "a bad Content-Length: " + std::string(value.substr(0, 40));
      return Result::Bad;
    }
  }
  if (length < 0) {
    error = "a message header without Content-Length";
    return Result::Bad;
  }
  // Refused before waiting for the body, so an oversized message is not collected first.
  if (static_cast<unsigned long long>(length) > kMaxBody) {
    error = "a message of " + std::to_string(length) + " bytes (at most " +
            std::to_string(kMaxBody) + ")";
    return Result::Bad;
  }
  // Skips the four bytes of the blank line. For "Content-Length: 2" `end` is 17, the body starts
  // at 21 and 23 bytes are erased.
  const std::size_t start = end + 4;
  if (buffer_.size() - start < static_cast<std::size_t>(length)) return Result::NeedMore;
  body.assign(buffer_, start, static_cast<std::size_t>(length));
  buffer_.erase(0, start + static_cast<std::size_t>(length));
  return Result::Message;
}

std::string DapFramer::Frame(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

}  // namespace devtools
