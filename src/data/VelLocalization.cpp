/*
 * Picks a language, reads its built-in table from disk and hands the text to the table that later
 * lookups query. Init without arguments gathers the settings and passes them to the other Init,
 * which tries the chosen language and then the default. A table that can't be read gives a log
 * line or silence instead of an exception.
 */
#include "data/VelLocalization.h"

#include <exception>
#include <optional>
#include <system_error>

#include "data/FileBytes.h"
#include "data/TextCodec.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/ComponentSingleton.h"
#include "host/VelGlobal.h"

namespace data {
namespace {

// The text of a language's built-in table, or nullopt when there is none. A name that is not a
// plain folder name (the preference is written by scripts) has none.
std::optional<std::string> ReadBuiltIn(const std::filesystem::path& folder,
                                       const std::string& language) {
  // The name must stay a single path component: "a/b" or ".." would make the path point somewhere
  // other than a direct child of "languages".
  if (language.empty() || language == "." || language == ".." ||
      language.find_first_of("/\\") != std::string::npos)
    return std::nullopt;
  const std::filesystem::path path = folder / "languages" / language / "built_in.txt";
  try {
    return TextCodec::Decode(FileBytes::Read(path), TextEncoding::Utf8);
  } catch (const std::system_error& e) {
    // A missing file is an ordinary outcome that leads to the fallback, so it is not logged.
    if (e.code() != std::errc::no_such_file_or_directory)
      engine::Log::Error("读取语言文件失败 " + std::string(e.what()));
  } catch (const std::exception& e) {
    engine::Log::Error("读取语言文件失败 " + path.string() + " (" + e.what() + ")");
  }
  return std::nullopt;
}

}  // namespace

VelLocalization& VelLocalization::GetInstance(engine::Engine& engine) {
  return engine::ComponentSingleton<VelLocalization>::Get(engine);
}

void VelLocalization::Init() {
  Settings settings;
  settings.multiLanguage = host::VelGlobal::MultiLanguage;
  settings.defaultLanguage = host::VelGlobal::DefaultLanguage;
  // With the switch off these values go unused, because the other Init returns at once.
  if (settings.multiLanguage) {
    settings.chosenLanguage = engine().preferences().GetString("KEY_LANGUAGE_TYPE", "");
    settings.systemLanguage =
        std::string(engine::SystemLanguageName(engine().application().systemLanguage()));
  }
  Init(settings, engine().builtin().root());
}

void VelLocalization::Init(const Settings& settings, const std::filesystem::path& builtinFolder) {
  if (!settings.multiLanguage) return;
  engine::Log::Info("系统语言 " + settings.systemLanguage);
  engine::Log::Info("设置语言 " + settings.chosenLanguage);
  const std::string& chosen =
      settings.chosenLanguage.empty() ? settings.systemLanguage : settings.chosenLanguage;
  std::optional<std::string> text = ReadBuiltIn(builtinFolder, chosen);
  // With "French" chosen, no French file and "English" as default, the first read gives nullopt
  // and the English table is loaded.
  if (!text) text = ReadBuiltIn(builtinFolder, settings.defaultLanguage);
  if (text) language.Load(*text);
}

std::string VelLocalization::Format(std::string_view key, std::span<const std::string> args) const {
  return language.Get(key, args);
}

}  // namespace data
