// The cores behind the text and file functions, without a script state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/BrotliCodec.h"
#include "script/TextUtil.h"
#include "script/TimeZone.h"

namespace {

using script::BrotliCodec;
using script::TextUtil;
using script::TimeZone;

// Goes through string_view, so the terminating zero of a literal is not part of the bytes; the
// codec checks need exact lengths.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(TimeZone, OffsetsOfSystemZones) {
  struct Case {
    const char* zone;
    std::int64_t at;
    std::int64_t offset;
  };
  // Offsets are seconds to add to UTC, negative west of Greenwich. The two New York rows are one
  // second apart: 1710053999 still has -5 h = -18000 and 1710054000 already has -4 h = -14400, so
  // a change counts from its exact second.
  const std::vector<Case> cases = {
      {"UTC", 1700000000, 0},
      {"Asia/Shanghai", 1700000000, 8 * 3600},
      {"Asia/Shanghai", 0, 8 * 3600},
      {"Europe/Berlin", 1704067200, 3600},      // 2024-01-01
      {"Europe/Berlin", 1719792000, 7200},      // 2024-07-01
      {"Europe/Berlin", 4102444800, 3600},      // 2100-01-01, from the footer rule
      {"Europe/Berlin", 4118083200, 7200},      // 2100-07-01
      {"Australia/Sydney", 1704067200, 39600},  // southern summer
      {"Australia/Sydney", 1719792000, 36000},
      {"America/New_York", 1710054000, -14400},  // 2024-03-10 07:00 UTC, just after the change
      {"America/New_York", 1710053999, -18000},
      {"Asia/Kolkata", 1700000000, 19800},
  };
  for (const Case& c : cases) {
    const auto zone = TimeZone::Load(c.zone);
    // Stops the test at the first zone that does not load, since the next line dereferences the
    // result.
    ASSERT_TRUE(zone) << c.zone;
    EXPECT_EQ(zone->OffsetAt(c.at), c.offset) << c.zone << " at " << c.at;
  }
}

TEST(TimeZone, IdsThatAreNoZoneAreRefused) {
  // Besides absolute and climbing paths, the list holds a directory (Asia), ids with an empty
  // part, and zone.tab, a text file that lies among the zone files but holds no zone.
  for (const char* id : {"", "/etc/passwd", "../etc/passwd", "Asia/../../etc/passwd", "Asia",
                         "Asia/", "No/Such_Zone", "Asia//Shanghai", "zone.tab"}) {
    EXPECT_FALSE(TimeZone::Load(id)) << id;
  }
  // The text opens like a zone file but has only 16 bytes, fewer than the 44 of the format's
  // header.
  EXPECT_FALSE(TimeZone::Parse(Bytes("TZif2 not really")));
  EXPECT_FALSE(TimeZone::Parse({}));
}

TEST(TimeZone, PosixRules) {
  struct Case {
    const char* rule;
    std::int64_t at;
    std::int64_t offset;  // or 99 for a rule that must be refused
  };
  // A rule counts hours west of UTC, so its sign is the reverse of the offset: CST-8 gives +28800.
  // A daylight name without its own offset adds one hour, hence 3600 for XXX0YYY. In the
  // zero-based form 59 * 86400 = 5097600 is the first second of 1 March 1970, and daylight time
  // already holds in it.
  const std::vector<Case> cases = {
      {"CST-8", 0, 28800},
      {"<+0530>-5:30", 0, 19800},
      {"EST5EDT,M3.2.0,M11.1.0", 1710053999, -18000},
      {"EST5EDT,M3.2.0,M11.1.0", 1710054000, -14400},
      {"EST5EDT", 1720000000, -14400},  // the customary rule
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", 1704067200, 39600},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", 1719792000, 36000},
      {"XXX0YYY,J60/0,J300/0", 5270400, 3600},  // 1970-03-02 (J60 is 1 March): daylight
      {"XXX0YYY,59/0,300/0", 5097600, 3600},    // zero-based day 59 is 1 March
      // Thursday 26:00 (v3): 2024-03-29 02:00 local.
      {"IST-2IDT,M3.4.4/26,M10.5.0", 1711670399, 7200},
      {"IST-2IDT,M3.4.4/26,M10.5.0", 1711670400, 10800},
      {"", 0, 99},
      {"AB-1", 0, 99},
      {"CET-1CEST,M13.1.0,M10.5.0", 0, 99},
      {"CET-1CEST,M3.5.0", 0, 99},
      {"CET", 0, 99},
  };
  for (const Case& c : cases) {
    const auto rule = TimeZone::ParseRule(c.rule);
    if (c.offset == 99) {
      EXPECT_FALSE(rule) << c.rule;
      continue;
    }
    ASSERT_TRUE(rule) << c.rule;
    EXPECT_EQ(rule->OffsetAt(c.at), c.offset) << c.rule << " at " << c.at;
  }
}

TEST(TimeZone, DayOfCountsLocalCalendarDays) {
  const auto shanghai = TimeZone::Load("Asia/Shanghai");
  ASSERT_TRUE(shanghai);
  const std::int64_t midnight = 1709222400;  // 2024-03-01 00:00 in Shanghai
  EXPECT_EQ(shanghai->DayOf(midnight, midnight), 1);
  EXPECT_EQ(shanghai->DayOf(midnight, midnight + 86399), 1);
  EXPECT_EQ(shanghai->DayOf(midnight, midnight + 86400), 2);
  // From 23:59:59 to midnight is one second, yet the answer is 2: calendar days are counted, with
  // the first one as 1, not spans of 24 hours.
  EXPECT_EQ(shanghai->DayOf(midnight + 86399, midnight + 86400), 2);
  EXPECT_EQ(shanghai->DayOf(midnight, midnight - 1), 0);
  // Far apart, where single-precision arithmetic would be off by one.
  const std::int64_t late = midnight + 86400LL * 400 - 30;
  // late is 23:59:30 on the 400th day. The 34,559,910 seconds between the two moments are beyond
  // 2^24, up to which a float holds every whole number.
  EXPECT_EQ(shanghai->DayOf(midnight + 60, late), 400);
}

TEST(TextUtil, XorKeepsUnpairedSurrogatesSoTwiceGivesTheTextBack) {
  // 'a' XOR U+D800 is an unpaired surrogate; it must survive as a unit.
  const std::string key = TextUtil::FromUnits(u"\xD800");
  // The one-unit key is used again for the second character: 0xD800 ^ 0x61 = 0xD861 and 0xD800 ^
  // 0x62 = 0xD862.
  const std::string once = TextUtil::Xor(key, "ab");
  EXPECT_EQ(TextUtil::ToUnits(once), (std::u16string{char16_t(0xD861), char16_t(0xD862)}));
  EXPECT_EQ(TextUtil::Xor(key, once), "ab");
  const std::string emoji = "x\xF0\x9F\x98\x80y";  // U+1F600 is a surrogate pair
  EXPECT_EQ(TextUtil::ToUnits(emoji).size(), 4u);
  EXPECT_EQ(TextUtil::Xor("k", TextUtil::Xor("k", emoji)), emoji);
  // The literal is split because \xFFa would be read as one hex escape. A byte that is not UTF-8
  // turns into U+FFFD and the text after it is kept.
  EXPECT_EQ(TextUtil::ToUnits("\xFF"
                              "a"),
            (std::u16string{u'\uFFFD', u'a'}));
}

TEST(TextUtil, Base64RoundTripsEveryLength) {
  std::vector<std::uint8_t> bytes;
  // The comparison comes before the push, so n is the length tested: 0 to 39, which covers each
  // remainder by three and so each amount of padding.
  for (int n = 0; n < 40; ++n) {
    const std::string text = TextUtil::ToBase64(bytes);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(TextUtil::FromBase64(text), bytes) << text;
    bytes.push_back(static_cast<std::uint8_t>(n * 37 + 1));
  }
  EXPECT_FALSE(TextUtil::FromBase64("===="));
  EXPECT_FALSE(TextUtil::FromBase64("ab=c"));
}

TEST(BrotliCodec, RoundTripAndRefusals) {
  const std::string text(10000, 'z');
  const auto packed = BrotliCodec::Compress(Bytes(text));
  ASSERT_TRUE(packed);
  EXPECT_LT(packed->size(), 100u);
  EXPECT_EQ(BrotliCodec::Decompress(*packed), Bytes(text));
  // One byte below the real 10000: an output that does not fit is refused, not cut short.
  EXPECT_FALSE(BrotliCodec::Decompress(*packed, 9999));  // over the limit
  // The stream has to end exactly where the input ends, so both a missing last byte and an added
  // one are refused.
  auto cut = *packed;
  cut.pop_back();
  EXPECT_FALSE(BrotliCodec::Decompress(cut));
  auto extra = *packed;
  extra.push_back(0);
  EXPECT_FALSE(BrotliCodec::Decompress(extra));
  EXPECT_FALSE(BrotliCodec::Decompress(Bytes("plain text")));
  const auto empty = BrotliCodec::Compress({});
  ASSERT_TRUE(empty);
  // Compares with an explicit empty vector to tell a success of no bytes from a refusal.
  EXPECT_EQ(BrotliCodec::Decompress(*empty), std::vector<std::uint8_t>{});
}

}  // namespace
