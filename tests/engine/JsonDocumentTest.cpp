// JSON documents from outside: parsed, or refused with the reason when they are not JSON or nest
// too deeply to copy or write out.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonDocument.h"

namespace {

std::string Nested(int depth, const std::string& inner = "1") {
  return std::string(static_cast<std::size_t>(depth), '[') + inner +
         std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonDocument, DocumentsNestedPastTheBoundAreRefusedWithThePlace) {
  struct Case {
    std::string text;
    std::string error;  // empty: parsed
  };
  const std::vector<Case> cases = {
      {Nested(engine::kMaxJsonDepth), ""},
      {Nested(engine::kMaxJsonDepth + 1), "nested deeper than 256 levels at byte 256"},
      {"{\"a\": " + Nested(100000) + "}", "nested deeper than 256 levels at byte 261"},
      // Brackets inside strings, escaped quotes among them, do not nest.
      {"[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", ""},
      {"{\"a\": 1,\n",
       "parse error at line 2, column 1: syntax error while parsing object key - "
       "unexpected end of input; expected string literal"},
  };
  for (const auto& c : cases) {
    std::string error;
    const nlohmann::json doc = engine::ParseJsonDocument(c.text, error);
    EXPECT_EQ(error, c.error) << c.text.substr(0, 40);
    EXPECT_EQ(doc.is_discarded(), !c.error.empty()) << c.text.substr(0, 40);
  }
  // What the bound lets through can be copied and written out.
  std::string error;
  const nlohmann::json deepest = engine::ParseJsonDocument(Nested(engine::kMaxJsonDepth), error);
  const nlohmann::json copy = deepest;
  EXPECT_EQ(copy.dump(), Nested(engine::kMaxJsonDepth));
}

TEST(JsonDocument, TheNestingCheckHoldsForTextThatIsNotJson) {
  EXPECT_EQ(engine::JsonNestingRefusal("]]]}}} not json [[["), "");
  EXPECT_EQ(engine::JsonNestingRefusal(std::string(300, '{')),
            "nested deeper than 256 levels at byte 256");
}

}  // namespace
