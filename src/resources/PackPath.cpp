/*
 * Judges version-list keys as file names and encodes them for URLs, working on the text alone
 * without looking at the disk. Refusal answers with the first rule broken, or an empty string;
 * UrlPath does not repeat those checks.
 */
#include "resources/PackPath.h"

#include "host/VelGlobal.h"

namespace resources {

std::string PackPath::Refusal(std::string_view key) {
  if (key.empty()) return "the path is empty";
  if (key.front() == '/') return "the path is absolute";
  // A pack written there would stand for the local list until the list is written again.
  if (key == host::VelGlobal::VersionFileName) return "the path names the version file";
  // Looks for the two dots anywhere, so a name like "a..b" is refused along with real parent
  // segments.
  if (key.find("..") != std::string_view::npos) return "the path holds \"..\"";
  for (const char c : key) {
    if (c == '\\') return "the path holds a backslash";
    if (c == '\0') return "the path holds a NUL byte";
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 names
    // would count as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return "the path holds a control character";
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = key.find('/', start);
    // For the last segment `end` is npos and the count is huge; substr cuts it to what is left.
    const std::string_view segment = key.substr(start, end - start);
    if (segment.empty()) return "the path has an empty segment";
    if (segment == ".") return "the path has a \".\" segment";
    if (end == std::string_view::npos) return {};
    start = end + 1;
  }
}

// Works byte by byte, so a UTF-8 character becomes one escape per byte. "a b" gives "a%20b", and
// "%" is escaped itself: "%41" gives "%2541".
std::string PackPath::UrlPath(std::string_view key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url;
  url.reserve(key.size());
  for (const char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0xF];
    }
  }
  return url;
}

}  // namespace resources
