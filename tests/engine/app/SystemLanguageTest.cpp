/*
 * Checks that language numbers and names stay fixed, that locale names map to languages, and that
 * the environment variables are consulted in the right order. The first two tests run tables of
 * cases through the engine functions. The last one changes the process environment through
 * ScopedEnvironment, which must put the old values back before the next case reads them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/app/SystemLanguage.h"

namespace {

using engine::SystemLanguage;
using L = SystemLanguage;

// The numbers go to remote services: the 40 languages numbered in the alphabetical order of
// their English names, then the two written forms of Chinese and Unknown.
TEST(SystemLanguage, NumbersAndNamesAreFixed) {
  // 43 and -1 lie just outside the numbered range and must still give a name rather than fail.
  const std::pair<int, const char*> fixed[] = {
      {0, "Afrikaans"},          {5, "Catalan"},        {6, "Chinese"},
      {10, "English"},           {14, "French"},        {15, "German"},
      {22, "Japanese"},          {23, "Korean"},        {30, "Russian"},
      {31, "SerboCroatian"},     {34, "Spanish"},       {39, "Vietnamese"},
      {40, "ChineseSimplified"}, {41, "ChineseTraditional"}, {42, "Unknown"},
      {43, "Unknown"},           {-1, "Unknown"},
  };
  for (const auto& [number, name] : fixed) {
    EXPECT_EQ(engine::SystemLanguageName(static_cast<L>(number)), name) << number;
  }
  // The names above are looked up by number, so these lines tie the enumerators themselves to the
  // same numbers.
  EXPECT_EQ(static_cast<int>(L::English), 10);
  EXPECT_EQ(static_cast<int>(L::SerboCroatian), 31);
  EXPECT_EQ(static_cast<int>(L::ChineseSimplified), 40);
  EXPECT_EQ(static_cast<int>(L::Unknown), 42);
  // Between those, every name in alphabetical order: no language swapped, dropped or doubled.
  for (int i = 1; i < 40; ++i) {
    EXPECT_LT(engine::SystemLanguageName(static_cast<L>(i - 1)),
              engine::SystemLanguageName(static_cast<L>(i)))
        << i;
  }
}

TEST(SystemLanguage, FromLocaleNames) {
  // For zh the territory decides the written form: CN and SG give simplified, TW, HK and MO
  // traditional, and zh alone stays Chinese. Encoding and modifier suffixes, letter case and a
  // hyphen for the underscore make no difference here.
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
    // The old value is copied into a string before setenv runs, since getenv's pointer may not
    // survive the change. nullopt records that the variable was unset.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    // Undone newest first, so a variable set twice ends with the value it had before the first
    // Set.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first, it->second->c_str(), 1);
      } else {
        unsetenv(it->first);
      }
    }
  }

 private:
  // Names are kept as bare pointers, so they must outlive this object, as string literals do.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(SystemLanguage, EnvironmentPrecedence) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    L expected;
  };
  // LC_ALL wins over LC_MESSAGES, which wins over LANG: the first row gives German though the
  // other two name French and Japanese.
  const Case cases[] = {
      {"de_DE", "fr_FR", "ja_JP", L::German},  {nullptr, "fr_FR", "ja_JP", L::French},
      {"", "", "ja_JP", L::Japanese},          {nullptr, nullptr, "zh_TW", L::ChineseTraditional},
      {nullptr, nullptr, nullptr, L::English},
  };
  for (const Case& c : cases) {
    ScopedEnvironment env;
    env.Set("LC_ALL", c.all);
    env.Set("LC_MESSAGES", c.messages);
    env.Set("LANG", c.lang);
    EXPECT_EQ(engine::SystemLanguageFromEnvironment(), c.expected);
  }
}

}  // namespace
