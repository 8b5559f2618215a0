#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "data/OrnLanguage.h"
#include "engine/scene/Component.h"

namespace engine {
class Engine;
}

namespace data {

// Chooses the language, loads its built-in table and answers lookups whose key is the source
// text (a missing entry shows the key itself). One instance for the whole run, on its own
// object that survives scene loads.
class VelLocalization : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "VelLocalization";

  struct Settings {
    bool multiLanguage = true;
    std::string defaultLanguage = "English";
    std::string chosenLanguage;  // the preference "KEY_LANGUAGE_TYPE"; "" when none
    std::string systemLanguage;  // the platform's name of the device language
  };

  // The instance of the loaded scenes, else a new object "VelLocalization" carrying it.
  static VelLocalization& GetInstance(engine::Engine& engine);

  // Init with the settings (multi-language switch, default language), the preference
  // "KEY_LANGUAGE_TYPE", the device language and the built-in resource folder of its engine.
  void Init();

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
