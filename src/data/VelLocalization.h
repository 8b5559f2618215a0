#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "data/OrnLanguage.h"

namespace data {

// Chooses the language, loads its built-in table and answers lookups whose key is the source
// text (a missing entry shows the key itself). The component singleton, the label component
// and the script surface are built on top of this.
class VelLocalization {
 public:
  struct Settings {
    bool multiLanguage = true;
    std::string defaultLanguage = "English";
    std::string chosenLanguage;  // the preference "KEY_LANGUAGE_TYPE"; "" when none
    std::string systemLanguage;  // the platform's name of the device language
  };

  // Loads "languages/{language}/built_in.txt" from `builtinFolder` for the chosen language (the
  // system language when none is chosen), else for the default language. When neither exists
  // the table stays as it was. With multiLanguage off the table is not touched.
  void Init(const Settings& settings, const std::filesystem::path& builtinFolder);

  std::string Format(std::string_view key, std::span<const std::string> args = {}) const;

  const OrnLanguage& Language() const { return language; }

 private:
  OrnLanguage language;
};

}  // namespace data
