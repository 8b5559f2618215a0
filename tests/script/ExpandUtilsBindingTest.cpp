/*
 * Runs short Lua snippets through the script fixture and compares the text they give back, so it
 * covers the binding of ExpandUtils rather than its arithmetic. Run executes a chunk for its
 * effects, and Eval turns its results into one string: several values are joined with "|", nil
 * reads "nil", and a raised error reads "error: " plus its message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "engine/scene/ComponentSingleton.h"
#include "script/HUDFPS.h"

namespace {

class ExpandUtilsScripts : public scripttest::ScriptFixture {
 protected:
  struct Case {
    std::string expression;
    std::string expected;
  };
  // The expression is printed on a mismatch, and EXPECT lets the remaining cases run after one has
  // failed.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
  }
};

TEST_F(ExpandUtilsScripts, VectorTexts) {
  // A single vector text that cannot be read gives a zero vector, but a list without one readable
  // entry gives nil. In '1|2|3;bad;4|5|6' the middle entry is dropped, so the length is 2 and
  // l[2].x is 4.
  Check({
      {"local v = ExpandUtils.ToVector3('1.5|-2|3|9') return v.x, v.y, v.z", "1.5|-2|3"},
      {"local v = ExpandUtils.ToVector3('1|x|3') return v.x, v.y, v.z", "0|0|0"},
      {"local v = ExpandUtils.ToVector3(nil) return v.x, v.y, v.z", "0|0|0"},
      {"local l = ExpandUtils.ToVector3List('1|2|3;bad;4|5|6') return #l, l[1].z, l[2].x", "2|3|4"},
      {"return ExpandUtils.ToVector3List('bad;1|2')", "nil"},
      {"return ExpandUtils.ToStringN2(Vector3.New(1234.5, -0.004, 2))", "1,234.50|0.00|2.00"},
      {"return ExpandUtils.ToStringN2(Vector2.New(1000000, 0.125))", "1,000,000.00|0.13"},
      {"return ExpandUtils.ToStringN2({x = 1, y = 2})", "1.00|2.00"},
  });
}

TEST_F(ExpandUtilsScripts, DatesAndMonths) {
  // Year 54 means 1970 + 54 = 2024, and second 60 of 23:59 on 31 December carries into the new
  // year, so three cases share the value 1704067200.
  Check({
      {"return ExpandUtils.GetDayCountInMonth(2, 2024)", "29"},
      {"return ExpandUtils.GetDayCountInMonth(2, 1900)", "28"},
      {"return ExpandUtils.GetDayCountInMonth(13, 2024)", "30"},
      {"return ExpandUtils.GetTimestampByDate(1970, 1, 1, 0, 0, 0, 0)", "0"},
      {"return ExpandUtils.GetTimestampByDate(2024, 1, 1, 0, 0, 0, 1)", "1704067200"},
      {"return ExpandUtils.GetTimestampByDate(2023, 12, 31, 23, 59, 60, 0)", "1704067200"},
      {"return ExpandUtils.GetTimestampByDate(54, 1, 1, 0, 0, 0, 0)", "1704067200"},
  });
}

TEST_F(ExpandUtilsScripts, ComponentLookupFromAnyHandle) {
  // Both names are globals because a local would be gone by the time the later snippets run.
  ASSERT_TRUE(Run("cell = GameObject.New('cell') data = cell:AddComponent('CommonUserData')"));
  Check({
      {"return ExpandUtils.ToGetComponent(cell, 'CommonUserData') == data", "true"},
      {"return ExpandUtils.ToGetComponent(cell.transform, 'CommonUserData') == data", "true"},
      {"return ExpandUtils.ToGetComponent(data, 'Transform') == cell.transform", "true"},
      {"return ExpandUtils.ToGetComponent(cell, 'NoSuchThing')", "nil"},
      {"return ExpandUtils.ToGetComponent(cell, '')", "nil"},
      {"return ExpandUtils.ToGetComponent(nil, 'Transform')", "nil"},
      {"return ExpandUtils.ToGetComponent(cell, nil)", "nil"},
      {"return ExpandUtils.ToGetComponent({}, 'Transform')",
       "error: GetObj: wrong value type: table"},
  });
}

TEST_F(ExpandUtilsScripts, InitFPSStypeMakesTheOverlayOnce) {
  ASSERT_TRUE(Run("ExpandUtils.InitFPSStype() ExpandUtils.InitFPSStype()"));
  EXPECT_TRUE(engine::ComponentSingleton<script::HUDFPS>::Exists());
}

}  // namespace
