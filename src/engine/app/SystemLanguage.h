#pragma once

#include <string_view>

namespace engine {

// The device's language. The numbers are sent to remote services and the names name language
// folders, so neither may change.
enum class SystemLanguage : int {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

// "English", "ChineseSimplified", ...; "Unknown" for numbers outside the enumeration.
std::string_view SystemLanguageName(SystemLanguage language);

// The language of a POSIX locale name such as "zh_CN.UTF-8" or "pt_BR@euro". Chinese goes by
// region: CN and SG are ChineseSimplified, TW, HK and MO ChineseTraditional, no region Chinese.
// "C", "POSIX" and the empty name are English: that is the language of their messages, and a
// headless machine left at the default locale should get the game's English texts. Any other
// language code not in the enumeration is Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

// From the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty (English when none is).
SystemLanguage SystemLanguageFromEnvironment();

}  // namespace engine
