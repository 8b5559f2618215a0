#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// What a JSON error says without the library's "[json.exception.parse_error.101] " tag, for
// example "parse error at line 3, column 1: syntax error while parsing array - ...".
inline std::string JsonErrorText(const nlohmann::json::exception& e) {
  std::string_view what = e.what();
  if (const auto tag = what.find("] "); what.starts_with('[') && tag != what.npos)
    what.remove_prefix(tag + 2);
  return std::string(what);
}

}  // namespace engine
