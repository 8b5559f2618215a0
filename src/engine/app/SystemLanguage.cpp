/*
 * Turns locale names into SystemLanguage values, and those values into names. The environment
 * lookup picks one variable and hands it to the locale parser, which strips the suffix, splits
 * language from region and searches a code table. Chinese is settled by region before that search.
 * Names come from a second table, indexed by the enumeration's number.
 */
#include "engine/app/SystemLanguage.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>

namespace engine {
namespace {

// The position is the enumeration's number, so the order must match the enumeration: English is 10
// and stands at index 10. A new language needs its entry at the same place here.
constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans",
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
    "Unknown",
};

using L = SystemLanguage;
using Code = std::pair<std::string_view, SystemLanguage>;

// ISO 639-1 codes, with the older codes still found in locale names (iw, in) and the
// languages the enumeration folds together (Norwegian Bokmål and Nynorsk; Serbian, Croatian,
// Bosnian).
constexpr std::array kCodes = {
    Code{"af", L::Afrikaans},     Code{"ar", L::Arabic},        Code{"eu", L::Basque},
    Code{"be", L::Belarusian},    Code{"bg", L::Bulgarian},     Code{"ca", L::Catalan},
    Code{"cs", L::Czech},         Code{"da", L::Danish},        Code{"nl", L::Dutch},
    Code{"en", L::English},       Code{"et", L::Estonian},      Code{"fo", L::Faroese},
    Code{"fi", L::Finnish},       Code{"fr", L::French},        Code{"de", L::German},
    Code{"el", L::Greek},         Code{"he", L::Hebrew},        Code{"iw", L::Hebrew},
    Code{"hu", L::Hungarian},     Code{"is", L::Icelandic},     Code{"id", L::Indonesian},
    Code{"in", L::Indonesian},    Code{"it", L::Italian},       Code{"ja", L::Japanese},
    Code{"ko", L::Korean},        Code{"lv", L::Latvian},       Code{"lt", L::Lithuanian},
    Code{"no", L::Norwegian},     Code{"nb", L::Norwegian},     Code{"nn", L::Norwegian},
    Code{"pl", L::Polish},        Code{"pt", L::Portuguese},    Code{"ro", L::Romanian},
    Code{"ru", L::Russian},       Code{"sr", L::SerboCroatian}, Code{"hr", L::SerboCroatian},
    Code{"bs", L::SerboCroatian}, Code{"sh", L::SerboCroatian}, Code{"sk", L::Slovak},
    Code{"sl", L::Slovenian},     Code{"es", L::Spanish},       Code{"sv", L::Swedish},
    Code{"th", L::Thai},          Code{"tr", L::Turkish},       Code{"uk", L::Ukrainian},
    Code{"vi", L::Vietnamese},
};

// The cast to unsigned char is needed because the cctype functions are undefined for negative
// values, which a plain char above 127 can be.
std::string Folded(std::string_view text, int (*fold)(int)) {
  std::string out;
  for (char c : text) out += static_cast<char>(fold(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  // A negative number becomes a huge index here, so the one comparison below covers both ends of
  // the range.
  const auto index = static_cast<std::size_t>(language);
  return index < kNames.size() ? kNames[index] : "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // "zh_CN.UTF-8" becomes "zh_CN". With neither mark present, npos keeps the whole name.
  locale = locale.substr(0, locale.find_first_of(".@"));
  // Tested after the cut, so "C.UTF-8" counts as English too.
  if (locale.empty() || locale == "C" || locale == "POSIX") return L::English;
  const auto separator = locale.find_first_of("_-");
  const std::string language = Folded(locale.substr(0, separator), std::tolower);
  // Without a separator, npos + 1 would wrap to 0 and the whole name would be taken as the region.
  // Folding the case lets "zh-cn" match CN.
  const std::string region =
      separator == std::string_view::npos ? "" : Folded(locale.substr(separator + 1), std::toupper);
  if (language == "zh") {
    if (region == "CN" || region == "SG") return L::ChineseSimplified;
    if (region == "TW" || region == "HK" || region == "MO") return L::ChineseTraditional;
    // Reached with no region or one not listed above; "zh" has no entry in kCodes, so it must be
    // answered here.
    return L::Chinese;
  }
  for (const auto& [code, value] : kCodes) {
    if (code == language) return value;
  }
  return L::Unknown;
}

SystemLanguage SystemLanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable with a value decides, even if its language is Unknown: LC_ALL=xx with
    // LANG=de gives Unknown, not German.
    if (value != nullptr && *value != '\0') return SystemLanguageFromLocale(value);
  }
  return L::English;
}

}  // namespace engine
