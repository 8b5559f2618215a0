/*
 * Pins the mapping between key names and numeric codes in both directions. A table covers selected
 * keys by exact number, loops cover the letter and digit runs, and the last test fixes what
 * unknown input gives.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/KeyCode.h"

namespace {

using engine::KeyCode;

struct NamedKey {
  const char* name;
  int code;
};

// The numbers scripts see.
constexpr NamedKey kKeys[] = {
    {"Backspace", 8},     {"Tab", 9},          {"Return", 13},     {"Escape", 27},
    {"Space", 32},        {"Alpha0", 48},      {"Alpha9", 57},     {"A", 97},
    {"Z", 122},           {"Delete", 127},     {"Keypad0", 256},   {"Keypad9", 265},
    {"KeypadEnter", 271}, {"UpArrow", 273},    {"DownArrow", 274}, {"RightArrow", 275},
    {"LeftArrow", 276},   {"RightShift", 303}, {"LeftShift", 304}, {"RightControl", 305},
    {"LeftControl", 306}, {"RightAlt", 307},   {"LeftAlt", 308},
};

// The number is compared as well as the name, since a consistent renumbering would still survive a
// pure round trip.
TEST(KeyCode, NamesAndNumbersRoundTrip) {
  for (const NamedKey& k : kKeys) {
    const auto key = engine::KeyCodeFromName(k.name);
    ASSERT_TRUE(key.has_value()) << k.name;
    EXPECT_EQ(static_cast<int>(*key), k.code) << k.name;
    EXPECT_EQ(engine::KeyCodeName(*key), k.name);
  }
}

// Codes run without gaps from each base: "C" is 97 + 2 = 99 and "Keypad3" is 256 + 3 = 259.
TEST(KeyCode, EveryLetterAndDigitIsNamed) {
  for (int i = 0; i < 26; ++i) {
    const std::string name(1, static_cast<char>('A' + i));
    EXPECT_EQ(engine::KeyCodeFromName(name), static_cast<KeyCode>(97 + i)) << name;
  }
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(engine::KeyCodeFromName("Alpha" + std::to_string(i)), static_cast<KeyCode>(48 + i));
    EXPECT_EQ(engine::KeyCodeFromName("Keypad" + std::to_string(i)), static_cast<KeyCode>(256 + i));
  }
}

// Lookup is exact: case, a leading space or an extra digit makes it fail. "None" is what unknown
// codes are called, yet it is not accepted as a name.
TEST(KeyCode, UnknownNamesAndNumbers) {
  for (const char* bad : {"", "None", "escape", "ESCAPE", "Alpha10", "a", " Escape", "Up"}) {
    EXPECT_FALSE(engine::KeyCodeFromName(bad).has_value()) << bad;
  }
  EXPECT_EQ(engine::KeyCodeName(KeyCode::None), "None");
  EXPECT_EQ(engine::KeyCodeName(static_cast<KeyCode>(1000)), "None");
}

}  // namespace
