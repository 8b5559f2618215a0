#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// A JSON answer of the account service or the user centre, read by meaning rather than by JSON
// type: a number may come written as text ("1") and a text as a number (9). Only an absent
// member (or one under an absent or non-object outer member) reads as 0 or "".
class LoginAnswer {
 public:
  // None when the text is not a JSON object.
  static std::optional<LoginAnswer> Parse(std::string_view text);

  // outer.inner as a whole number; none when it is there but is no whole number in range (a
  // fraction, a text that is not all digits, true, null, an array or object).
  std::optional<int> Number(std::string_view outer, std::string_view inner) const;
  // outer.inner as text (a number as it is written); none when it is there but is neither.
  std::optional<std::string> Text(std::string_view outer, std::string_view inner) const;

 private:
  explicit LoginAnswer(nlohmann::json doc) : doc_(std::move(doc)) {}
  const nlohmann::json* Member(std::string_view outer, std::string_view inner) const;

  nlohmann::json doc_;
};

}  // namespace services
