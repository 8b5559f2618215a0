/*
 * Calls ExpandUtils directly from C++ with tables of inputs and expected results. The first half
 * covers plain functions: month lengths, dates to Unix seconds, and vectors read from and written
 * to text. The last two fixtures start an engine, because component lookup needs live objects and
 * the frame rate overlay needs a clock that the test sets by hand. LogCapture shows which inputs
 * are reported as errors and which are quietly accepted.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "script/ExpandUtils.h"
#include "script/HUDFPS.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using script::ExpandUtils;

TEST(ExpandUtils, DaysInAMonth) {
  struct Case {
    int month;
    int year;
    int days;
  };
  // 1900 and 2100 divide by 100 but not by 400, so their February has 28 days, while 2000 has 29.
  // A month outside 1 to 12 gives 30 instead of failing.
  const std::vector<Case> cases = {
      {1, 2023, 31},  {2, 2023, 28},  {2, 2024, 29}, {2, 1900, 28},  {2, 2000, 29},
      {2, 2100, 28},  {3, 2023, 31},  {4, 2023, 30}, {5, 2023, 31},  {6, 2023, 30},
      {7, 2023, 31},  {8, 2023, 31},  {9, 2023, 30}, {10, 2023, 31}, {11, 2023, 30},
      {12, 2023, 31}, {13, 2024, 30}, {0, 2024, 30}, {-2, 2024, 30}, {99, 2024, 30},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandUtils::GetDayCountInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
  }
}

TEST(ExpandUtils, DatesToTimestampsWithNormalisation) {
  struct Case {
    const char* name;
    int year, month, day, hour, min, sec, kind;
    const char* expected;
  };
  // Day, hour, minute and second may lie outside their usual ranges and are carried over. Day 62
  // of January 2023 is 62 - 31 - 28 = 3 March, the same value as the plain date in the kind case.
  // Hour -1, minute 59 and second 60 add up to -3600 + 3540 + 60 = 0. INT_MAX seconds after 2024
  // began is 3851550847, so the sum needs more than 32 bits. Results outside years 1 to 9999
  // become "0", the same text as the epoch.
  const std::vector<Case> cases = {
      {"the epoch", 1970, 1, 1, 0, 0, 0, 0, "0"},
      {"61 seconds carry a minute", 1970, 1, 1, 0, 0, 61, 0, "61"},
      {"day 0 is the last of the previous month", 2023, 3, 0, 12, 0, 0, 0, "1677585600"},
      {"day 0 of March in a leap year", 2024, 3, 0, 0, 0, 0, 0, "1709164800"},
      {"day 62 of January is 3 March", 2023, 1, 62, 0, 0, 0, 0, "1677801600"},
      {"year 50 is 2020", 50, 1, 1, 0, 0, 0, 0, "1577836800"},
      {"a negative second borrows back into 1969", 1970, 1, 1, 0, 0, -1, 0, "-1"},
      {"borrowing through minutes and hours", 2000, 1, 1, 0, -1, 59, 0, "946684799"},
      {"carrying and borrowing at once", 2000, 1, 1, -1, 59, 60, 0, "946684800"},
      {"December 32 is January 1", 2023, 12, 32, 0, 0, 0, 0, "1704067200"},
      {"kind does not shift the result", 2023, 3, 3, 0, 0, 0, 1, "1677801600"},
      {"far back through many years", 2024, 3, -146097 * 2, 0, 0, 0, 0, "-23536396800"},
      {"far forward", 2024, 1, 100000, 0, 0, 0, 0, "10343980800"},
      {"the largest second count", 2024, 1, 1, 0, 0, INT_MAX, 0, "3851550847"},
      {"the smallest second count", 2024, 1, 1, 0, 0, INT_MIN, 0, "-443416448"},
      {"the last second of year 9999", 9999, 12, 31, 23, 59, 59, 0, "253402300799"},
      {"beyond year 9999", 9999, 12, 32, 0, 0, 0, 0, "0"},
      {"below year 1", 1, 1, -800000, 0, 0, 0, 0, "0"},
      {"the smallest day count", 2024, 1, INT_MIN, 0, 0, 0, 0, "0"},
  };
  // One capture spans all the cases, so even the dates that fall out of range and give "0" must
  // not log an error.
  testsupport::LogCapture capture;
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandUtils::GetTimestampByDate(c.year, c.month, c.day, c.hour, c.min, c.sec, c.kind),
              c.expected)
        << c.name;
  }
  EXPECT_TRUE(capture.Errors().empty()) << "normalised without complaint";
}

TEST(ExpandUtils, AnInvalidYearOrMonthIsLoggedAndGivesZero) {
  struct Case {
    int year;
    int month;
    const char* line;
  };
  // Unlike days and seconds, a month is not carried over: month 13 is refused, not read as January
  // of the next year.
  const std::vector<Case> cases = {
      {0, 1, "###### GetTimestampByDate Year: 0 Or Month:1"},
      {-5, 3, "###### GetTimestampByDate Year: -5 Or Month:3"},
      {2023, 0, "###### GetTimestampByDate Year: 2023 Or Month:0"},
      {2023, 13, "###### GetTimestampByDate Year: 2023 Or Month:13"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the log lines of earlier cases out of the comparison,
    // which expects exactly one line.
    testsupport::LogCapture capture;
    EXPECT_EQ(ExpandUtils::GetTimestampByDate(c.year, c.month, 1, 0, 0, 0, 0), "0");
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{c.line});
  }
}

TEST(ExpandUtils, TimeStampIsTheCurrentUnixSecond) {
  // The clock is read before the call, so the stamp cannot be smaller, and the extra second allows
  // for the clock ticking over between the two readings.
  const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  const std::int64_t stamp = ExpandUtils::GetTimeStamp();
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, before + 1);
}

TEST(ExpandUtils, VectorTexts) {
  struct Case {
    const char* text;
    Vector3 expected;
  };
  // One bad component among the first three makes the whole vector zero, while anything after the
  // third is ignored. Commas are accepted after a digit, so "1,234.5" is 1234.5, but a leading
  // comma is refused. 1e40 is well formed yet too large for a float, so it fails as well.
  const std::vector<Case> cases = {
      {"1|2|3", {1, 2, 3}},
      {"1.5|-2|3e2", {1.5f, -2, 300}},
      {" 1 |+2\t| 3 ", {1, 2, 3}},
      {"1,234.5|-1,000|0.25", {1234.5f, -1000, 0.25f}},
      {"1|2|3|not read", {1, 2, 3}},
      {"1|2", {}},
      {"1|x|3", {}},
      {"1||3", {}},
      {"", {}},
      {",5|1|1", {}},
      {"1.2.3|1|1", {}},
      {"1e|1|1", {}},
      {"1e40|1|1", {}},
      {"NaN|1|1", {}},
      {"Infinity|1|1", {}},
      {"0x10|1|1", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandUtils::ToVector3(c.text), c.expected) << c.text;
}

TEST(ExpandUtils, VectorListTexts) {
  using List = std::optional<std::vector<Vector3>>;
  struct Case {
    const char* text;
    List expected;
  };
  // The list form can tell a real zero vector from a failure: "0|0|0" gives a list of one, while a
  // text without a readable entry gives nullopt.
  const std::vector<Case> cases = {
      {"1|2|3;bad;4|5|6", List{{{1, 2, 3}, {4, 5, 6}}}},
      {"1|2|3;", List{{{1, 2, 3}}}},
      {"0|0|0", List{{{0, 0, 0}}}},
      {"1|2;3|4", std::nullopt},
      {"", std::nullopt},
      {";;", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandUtils::ToVector3List(c.text), c.expected) << c.text;
}

TEST(ExpandUtils, VectorsWrittenWithTwoDecimalsAndGrouping) {
  struct Case {
    Vector3 v;
    const char* text;
  };
  // 0.125 is exact in binary, so it is a true tie and rounds away from zero to 0.13. Grouping
  // follows the rounding, as 999.999 becomes 1,000.00. A value that rounds to zero loses its minus
  // sign, so -0.004 is written 0.00.
  const std::vector<Case> cases = {
      {{1, 2, 3}, "1.00|2.00|3.00"},
      {{1234.5f, -0.004f, 0.125f}, "1,234.50|0.00|0.13"},
      {{-1234567.25f, 999.999f, 100}, "-1,234,567.25|1,000.00|100.00"},
      {{2.675f, -2.675f, 0.005f}, "2.67|-2.67|0.00"},  // their exact float values lie below .xx5
      {{1e7f, -0.125f, 123456.78f}, "10,000,000.00|-0.13|123,456.78"},
      {{std::nanf(""), INFINITY, -INFINITY}, "NaN|Infinity|-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandUtils::ToStringN2(c.v), c.text);
  EXPECT_EQ(ExpandUtils::ToStringN2(Vector2(0.5f, -12345.678f)), "0.50|-12,345.68");
}

TEST(ExpandUtils, WrittenVectorsReadBack) {
  // The larger values are written with grouping commas, so this also holds the reader to accepting
  // what the writer produces.
  const std::vector<Vector3> values = {
      {1234.5f, -98765.43f, 0}, {0.01f, -0.01f, 1e6f}, {-1, 12345678, 0.5f}};
  for (const Vector3& v : values) {
    const Vector3 back = ExpandUtils::ToVector3(ExpandUtils::ToStringN2(v));
    // Half of the last written decimal, 0.005, may be lost to rounding; the relative part covers
    // the limited precision of a float at large values.
    EXPECT_NEAR(back.x, v.x, 0.005 + std::abs(v.x) * 1e-7);
    EXPECT_NEAR(back.y, v.y, 0.005 + std::abs(v.y) * 1e-7);
    EXPECT_NEAR(back.z, v.z, 0.005 + std::abs(v.z) * 1e-7);
  }
}

class ComponentLookup : public testsupport::EngineFixture {};

TEST_F(ComponentLookup, ByTypeNameOnTheObjectOfAnyOfItsComponents) {
  auto object = engine::GameObject::Create(engine(), "holder");
  auto& hud = object->AddComponent<script::HUDFPS>();
  auto other = engine::GameObject::Create(engine(), "other");

  EXPECT_EQ(ExpandUtils::ToGetComponent(object.get(), "HUDFPS"), &hud);
  EXPECT_EQ(ExpandUtils::ToGetComponent(&object->transform(), "HUDFPS"), &hud);
  // A component leads to its owner first, so it can be used to find a sibling of another type.
  EXPECT_EQ(ExpandUtils::ToGetComponent(&hud, "Transform"), &object->transform());
  EXPECT_EQ(ExpandUtils::ToGetComponent(other.get(), "HUDFPS"), nullptr);
  EXPECT_EQ(ExpandUtils::ToGetComponent(object.get(), "NoSuchType"), nullptr);
  EXPECT_EQ(ExpandUtils::ToGetComponent(object.get(), ""), nullptr);
  // The cast gives the null a definite pointer type, since the lookup takes both objects and
  // components.
  EXPECT_EQ(ExpandUtils::ToGetComponent(static_cast<engine::GameObject*>(nullptr), "HUDFPS"),
            nullptr);

  // The name was looked up several times by now, and a failed name must leave no entry behind.
  const auto& cache = ExpandUtils::TypeCache();
  EXPECT_EQ(cache.count("HUDFPS"), 1u);
  EXPECT_EQ(cache.count("NoSuchType"), 0u) << "only successful lookups are cached";

  // The shared_ptr still holds the object after Destroy, and the type name is still in the cache,
  // so the null has to come from the object's destroyed state.
  object->Destroy();
  EXPECT_EQ(ExpandUtils::ToGetComponent(object.get(), "HUDFPS"), nullptr);
  EXPECT_EQ(ExpandUtils::ToGetComponent(&hud, "HUDFPS"), nullptr);
}

class FrameRateOverlay : public testsupport::EngineFixture {};

TEST_F(FrameRateOverlay, CreatedOnceOnAPersistentObjectAndMeasuringRealTime) {
  // The second call must leave the existing overlay in place.
  ExpandUtils::InitFPSStype(engine());
  ExpandUtils::InitFPSStype(engine());
  engine::GameObject* object = engine().scenes().Find("HUDFPS");
  ASSERT_NE(object, nullptr);
  auto* hud = object->GetComponent<script::HUDFPS>();
  ASSERT_NE(hud, nullptr);
  // Being in the surviving scene is what makes the object persistent.
  EXPECT_EQ(object->sceneName(), engine().scenes().survivingScene().name());
  EXPECT_EQ(hud->text(), "0.00 FPS ");

  // At a quarter of the speed, 0.625 s of real time would count as about 0.16 s, and the
  // measurement expected below would not be reached.
  ASSERT_TRUE(engine().time().SetTimeScale(0.25));  // game time plays no part
  for (int frame = 1; frame <= 6; ++frame) {
    // Steps of 0.125 s are exact in binary. At frame 5 exactly 0.5 s have passed, which is not yet
    // more than 0.5, so the measurement falls on frame 6: 6 / 0.625 = 9.6.
    clock().Set(frame * 0.125);
    engine().Step();
    if (frame < 6) {
      EXPECT_EQ(hud->test_ups, 0) << "no measurement until more than 0.5 s have passed";
    }
  }
  // Started at 0.125; at 0.75, 0.625 s have passed over 6 counted frames.
  EXPECT_EQ(hud->text(), "9.60 FPS ");
  // A measurement starts the count again, so the next one covers its own interval.
  EXPECT_EQ(hud->_nFrames, 0);
  EXPECT_EQ(hud->labelRect, engine::Rect(1280 - 160, 720 - 40, 100, 30));
}

}  // namespace
