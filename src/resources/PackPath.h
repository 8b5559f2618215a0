#pragma once

#include <string>
#include <string_view>

namespace resources {

// The keys of a version list are file paths chosen by whoever wrote the list (a content server,
// a packaged file); these rules keep every such file inside the pack directory.
class PackPath {
 public:
  // Why `key` cannot name a file under the pack directory, or empty when it can. Refused: an
  // empty key, an absolute path, the version file's own name, an empty or "." segment, "..", a
  // backslash, a NUL or another control character.
  static std::string Refusal(std::string_view key);
  // `key` as a URL path: each "/"-separated segment percent-encoded except for the unreserved
  // characters (letters, digits, "-", ".", "_", "~"), so a space, "#" or "?" stays in the name.
  static std::string UrlPath(std::string_view key);
};

}  // namespace resources
