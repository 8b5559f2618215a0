/*
 * Pins down the helpers offered to scripts: text escaping, file path characters, transform access
 * and child removal. The text tests are tables of inputs and expected results and need no engine,
 * while the transform tests build a small parent and child hierarchy in a fixture. Results are
 * compared exactly, which works for the positions because they are small whole numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "script/ScriptExtend.h"

namespace {

using script::ScriptExtend;

TEST(ScriptExtend, EscapesTextForAQuotedScriptString) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  // The text with a zero character is built with an explicit length of 7, because a plain literal
  // would be cut at the zero. The last case is a backslash followed by a newline; each is escaped
  // once, giving four characters.
  const std::vector<Case> cases = {
      {"", ""},
      {"plain é text", "plain é text"},
      {"a\\nb", "a\\\\nb"},  // a backslash and an n: only the backslash doubles
      {"it's \"q\"", "it\\'s \\\"q\\\""},
      {"l1\nl2\tx\ry", "l1\\nl2\\tx\\ry"},
      {"\b\f\a\v", "\\b\\f\\a\\v"},
      {std::string("nul\0end", 7), "nul\\0end"},
      {"\\\n", "\\\\\\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptExtend::EscapeStr(c.text), c.escaped) << c.text;
}

TEST(ScriptExtend, FilePathCharacters) {
  for (char32_t ch : {U'a', U'z', U'A', U'Z', U'0', U'9', U'.', U'/', U'\\', U'_'}) {
    EXPECT_TRUE(ScriptExtend::IsValidCharInFilePath(ch)) << static_cast<int>(ch);
  }
  // Letters outside ASCII are refused too, and so is the colon, which means a drive prefix such as
  // "C:" does not pass as a whole.
  for (char32_t ch : {U' ', U'-', U':', U'\0', U'é', U'中', U'😀'}) {
    EXPECT_FALSE(ScriptExtend::IsValidCharInFilePath(ch)) << static_cast<int>(ch);
  }
}

TEST(ScriptExtend, ValidCharactersToTheLeftCountIn16BitUnits) {
  struct Case {
    std::string text;
    int index;
    int count;
  };
  // The count runs left from the index and stops at the first invalid character: in "a b" index 3
  // counts the b and stops at the space, while index 2 meets the space at once and gives 0. An
  // index past the end acts as the length, and a negative one gives 0. The \xff literal is split
  // because the a and b after it would otherwise be read as more hex digits.
  const std::vector<Case> cases = {
      {"abc", 3, 3},
      {"abc", 2, 2},
      {"a b", 3, 1},
      {"a b", 2, 0},
      {"", 1, 0},
      {"abc", 0, 0},
      {"abc", -4, 0},
      {"abc", 10, 3},
      {"a-b_c/d\\e.f", 11, 9},
      {"é.txt", 5, 4},  // five units; as bytes the index would fall one character short
      {"😀ab", 4, 2},    // a surrogate pair counts as two units
      {"x\xff"
       "ab",
       4, 2},  // a byte that is not UTF-8 is one invalid unit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScriptExtend::IndexValidToLeft(c.text, c.index), c.count)
        << c.text << " @" << c.index;
  }
}

class TransformHelpers : public testsupport::EngineFixture {};

TEST_F(TransformHelpers, PositionsKeepWhatTheyDoNotSet) {
  auto parent = engine::GameObject::Create(engine(), "parent");
  auto child = engine::GameObject::Create(engine(), "child", parent.get());
  parent->transform().setLocalPosition({10, 0, 0});
  engine::Transform& t = child->transform();

  ScriptExtend::SetLocalPosition(t, 1, 2, 3);
  EXPECT_EQ(ScriptExtend::GetPosition(t), engine::Vector3(11, 2, 3));
  // Sets the world x and y and keeps world z at 3. The parent sits at x = 10 with no rotation or
  // scale, so world x = 20 becomes local x = 10, and world x = 1 further down becomes -9.
  ScriptExtend::SetPositionXY(t, 20, 5);
  EXPECT_EQ(ScriptExtend::GetPosition(t), engine::Vector3(20, 5, 3));
  EXPECT_EQ(ScriptExtend::GetLocalPosition(t), engine::Vector3(10, 5, 3));
  ScriptExtend::SetLocalPositionXY(t, 0, 0);
  EXPECT_EQ(ScriptExtend::GetLocalPosition(t), engine::Vector3(0, 0, 3));
  ScriptExtend::SetPosition(t, 1, 1, 1);
  EXPECT_EQ(ScriptExtend::GetLocalPosition(t), engine::Vector3(-9, 1, 1));
  ScriptExtend::SetLocalScale(t, 2, 3, 4);
  EXPECT_EQ(t.localScale(), engine::Vector3(2, 3, 4));
  EXPECT_EQ(ScriptExtend::ToVector2({7, 8, 9}), engine::Vector2(7, 8));
}

TEST_F(TransformHelpers, DestroyChildrenRemovesEveryChildAndTheirChildren) {
  auto parent = engine::GameObject::Create(engine(), "parent");
  // These handles do not keep the objects alive, so each one tests false once its object has been
  // destroyed.
  std::vector<engine::Ref<engine::GameObject>> made;
  for (const char* name : {"a", "b", "c"}) {
    auto child = engine::GameObject::Create(engine(), name, parent.get());
    made.emplace_back(child);
    made.emplace_back(engine::GameObject::Create(engine(), "grandchild", child.get()));
  }
  // No frame is run before the checks, so the children must be detached and destroyed by the time
  // the call returns.
  ScriptExtend::DestroyChildren(parent->transform());
  EXPECT_EQ(parent->transform().childCount(), 0);
  for (const auto& ref : made) EXPECT_FALSE(ref);
  EXPECT_EQ(engine().scenes().Find("a"), nullptr) << "not left at the scene root";
  ScriptExtend::DestroyChildren(parent->transform());  // nothing left: no effect
}

}  // namespace
