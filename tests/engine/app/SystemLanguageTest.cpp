/*
 * Pins down how a language is picked for the application: the numbers and names of the
 * enumeration, the mapping from locale strings, and the choice among environment variables. The
 * first two tests are tables checked against pure lookups. The last one changes the process
 * environment, so it goes through ScopedEnvironment, which puts the old values back when each case
 * ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/app/SystemLanguage.h"

namespace {

using engine::SystemLanguage;
using L = SystemLanguage;

TEST(SystemLanguage, NumbersAndNamesAreFixed) {
  const char* names[] = {"Afrikaans",
                         "Arabic",
                         "Basque",
                         "Belarusian",
                         "Bulgarian",
                         "Catalan",
                         "Chinese",
                         "Czech",
                         "Danish",
                         "Dutch",
                         "English",
                         "Estonian",
                         "Faroese",
                         "Finnish",
                         "French",
                         "German",
                         "Greek",
                         "Hebrew",
                         "Hungarian",
                         "Icelandic",
                         "Indonesian",
                         "Italian",
                         "Japanese",
                         "Korean",
                         "Latvian",
                         "Lithuanian",
                         "Norwegian",
                         "Polish",
                         "Portuguese",
                         "Romanian",
                         "Russian",
                         "SerboCroatian",
                         "Slovak",
                         "Slovenian",
                         "Spanish",
                         "Swedish",
                         "Thai",
                         "Turkish",
                         "Ukrainian",
                         "Vietnamese",
                         "ChineseSimplified",
                         "ChineseTraditional",
                         "Unknown"};
  // The bound 43 is the length of names: indices 0 to 42, with Unknown last. A new language has to
  // be added to the array and to this bound together, at the position of its number.
  for (int i = 0; i < 43; ++i) {
    EXPECT_EQ(engine::SystemLanguageName(static_cast<L>(i)), names[i]) << i;
  }
  // Spot checks on the numbers themselves, independent of the name table: English is the eleventh
  // entry, so 10.
  EXPECT_EQ(static_cast<int>(L::English), 10);
  EXPECT_EQ(static_cast<int>(L::ChineseSimplified), 40);
  // Values outside the enumeration, one past the end and one before the start, must read as
  // "Unknown" and not index past a table.
  EXPECT_EQ(engine::SystemLanguageName(static_cast<L>(43)), "Unknown");
  EXPECT_EQ(engine::SystemLanguageName(static_cast<L>(-1)), "Unknown");
}

TEST(SystemLanguage, FromLocaleNames) {
  // The table covers the parts of a locale name: an encoding after the dot and a modifier after
  // the at sign do not affect the result, letter case does not matter, and a hyphen separates as
  // well as an underscore. The territory decides between simplified and traditional Chinese, and a
  // bare "zh" stays plain Chinese. "C", "POSIX" and the empty string count as English, while an
  // unlisted language gives Unknown.
  const std::pair<const char*, L> cases[] = {
      {"zh_CN", L::ChineseSimplified},
      {"zh_CN.UTF-8", L::ChineseSimplified},
      {"zh_SG", L::ChineseSimplified},
      {"zh_TW.UTF-8", L::ChineseTraditional},
      {"zh_HK", L::ChineseTraditional},
      {"zh_MO", L::ChineseTraditional},
      {"zh", L::Chinese},
      {"en_US.UTF-8", L::English},
      {"en_GB", L::English},
      {"en", L::English},
      {"de_DE@euro", L::German},
      {"fr_CA.ISO-8859-1", L::French},
      {"pt_BR", L::Portuguese},
      {"ja_JP.eucJP", L::Japanese},
      {"ko_KR", L::Korean},
      {"ru_RU", L::Russian},
      {"nb_NO", L::Norwegian},
      {"nn_NO", L::Norwegian},
      {"sr_RS@latin", L::SerboCroatian},
      {"hr_HR", L::SerboCroatian},
      {"iw_IL", L::Hebrew},
      {"he_IL", L::Hebrew},
      {"in_ID", L::Indonesian},
      {"eu_ES", L::Basque},
      {"fo_FO", L::Faroese},
      {"vi_VN", L::Vietnamese},
      {"EN_us", L::English},
      {"es-ES", L::Spanish},
      {"C", L::English},
      {"C.UTF-8", L::English},
      {"POSIX", L::English},
      {"", L::English},
      {"sw_KE", L::Unknown},
      {"xx", L::Unknown},
      {"_", L::Unknown},
  };
  for (const auto& [locale, language] : cases) {
    EXPECT_EQ(engine::SystemLanguageFromLocale(locale), language) << locale;
  }
}

// Sets environment variables for one test and restores them afterwards.
class ScopedEnvironment {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied into a string because the pointer from getenv may be invalidated by
    // the setenv below. The name is kept as a bare pointer, so it must outlive this object, as
    // string literals do.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    // Null removes the variable, whereas "" sets it to an empty value; the precedence test needs
    // both states.
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    // Undone newest first, so a variable set twice ends with its first saved value: o changed to x
    // and then y saves o, x, and restores x, then o.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first, it->second->c_str(), 1);
      } else {
        unsetenv(it->first);
      }
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(SystemLanguage, EnvironmentPrecedence) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    L expected;
  };
  // LC_ALL beats LC_MESSAGES, which beats LANG. The third row shows that an empty variable is
  // passed over like an unset one, and the last that English is the result when nothing is set.
  const Case cases[] = {
      {"de_DE", "fr_FR", "ja_JP", L::German},  {nullptr, "fr_FR", "ja_JP", L::French},
      {"", "", "ja_JP", L::Japanese},          {nullptr, nullptr, "zh_TW", L::ChineseTraditional},
      {nullptr, nullptr, nullptr, L::English},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that the variables are restored before the next case saves them.
    ScopedEnvironment env;
    env.Set("LC_ALL", c.all);
    env.Set("LC_MESSAGES", c.messages);
    env.Set("LANG", c.lang);
    EXPECT_EQ(engine::SystemLanguageFromEnvironment(), c.expected);
  }
}

}  // namespace
