/*
 * Ties setting names to the static fields of VelGlobal, so that they can be changed by name from
 * text or JSON, and builds folder paths, addresses and limits from those fields. A change goes
 * through FindSetting, then FromText or FromJson for checking, then Store, and its name is noted
 * in Overridden. The settings table drives all of this, including the launch values that
 * RestoreDefaults puts back by position. The path builders read the fields on each call, so a
 * changed setting shows in the next result.
 */
#include "host/VelGlobal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <variant>
#include <vector>

#include "engine/scene/JsonValues.h"
#include "host/ANativeRuntime.h"

namespace host {
namespace {

// Works on the whole joined string, so a backslash from a setting or from the platform's own
// folder ends up as a slash. Doubled slashes and ".." parts stay as they are.
std::string Slashed(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// An integer setting with its bounds, both inclusive; the bounds are checked when parsing, not
// when storing.
struct IntField {
  int* value;
  int min;
  int max;
};

// One row of the table. The pointer type in `target` selects how the value is parsed, read and
// stored; `secret` keeps a rejected value out of the error text.
struct Setting {
  std::string_view name;
  std::variant<bool*, IntField, std::string*, ChannelType*> target;
  bool secret = false;
};

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kMaxMegabytes = 1 << 20;  // 1 TiB

using G = VelGlobal;

// A field can be set by name only if it has a row here. The table is a function-local static
// because kLaunchValues reads it during static initialisation, and its order must stay fixed while
// the program runs, since launch values are matched to rows by index.
const std::vector<Setting>& Settings() {
  static const std::vector<Setting> settings = {
      {"IsDebug", &G::IsDebug},
      {"ShowStatsOverlay", &G::ShowStatsOverlay},
      {"MultiLanguage", &G::MultiLanguage},
      {"DefaultLanguage", &G::DefaultLanguage},
      {"UCToken", &G::UCToken, true},
      {"UserGroup", &G::UserGroup},
      {"mLoginIP", &G::mLoginIP},
      {"mLoginPort", IntField{&G::mLoginPort, 0, 65535}},
      {"IsUseSDK", &G::IsUseSDK},
      {"IsResetAccount", &G::IsResetAccount},
      {"IsForUWA", &G::IsForUWA},
      {"iPhoneX", &G::iPhoneX},
      {"BangsHigh", IntField{&G::BangsHigh, kIntMin, kIntMax}},
      {"mChannelType", &G::mChannelType},
      {"ProductName", &G::ProductName},
      {"BundleIdentifier", &G::BundleIdentifier},
      {"Version", &G::Version},
      {"Build", IntField{&G::Build, kIntMin, kIntMax}},
      {"VersionCode", IntField{&G::VersionCode, kIntMin, kIntMax}},
      {"m_baseDownloadResourceURL", &G::m_baseDownloadResourceURL},
      {"m_versionListPublicKey", &G::m_versionListPublicKey},
      {"UsePackPatches", &G::UsePackPatches},
      {"APP_ID", &G::APP_ID},
      {"APP_KEY", &G::APP_KEY, true},
      {"ApplestoreID", &G::ApplestoreID},
      {"FacebookAppID", &G::FacebookAppID},
      {"AppflyerKey", &G::AppflyerKey, true},
      {"IsEnabledBugly", &G::IsEnabledBugly},
      {"BuglyAppId", &G::BuglyAppId},
      {"IsEnabledTalkingdata", &G::IsEnabledTalkingdata},
      {"TDGAAppId", &G::TDGAAppId},
      {"TDGAAppChannel", &G::TDGAAppChannel},
      {"TDGACurrencyType", &G::TDGACurrencyType},
      {"IronAppKey", &G::IronAppKey, true},
      {"AdmobAPPID", &G::AdmobAPPID},
      {"IronObjectName", &G::IronObjectName},
      {"ChannelLoginTicket", &G::ChannelLoginTicket, true},
      {"UpdateFileName", &G::UpdateFileName},
      {"VersionFileName", &G::VersionFileName},
      {"m_assetBundlesOutputPath", &G::m_assetBundlesOutputPath},
      {"m_assetBundlesUploadPath", &G::m_assetBundlesUploadPath},
      {"m_assetBundlesDownloadPath", &G::m_assetBundlesDownloadPath},
      {"m_userFilesDownloadPath", &G::m_userFilesDownloadPath},
      {"m_luaPath", &G::m_luaPath},
      {"m_luaAssetBundle", &G::m_luaAssetBundle},
      {"m_dataConfigPath", &G::m_dataConfigPath},
      {"m_dataAssetBundle", &G::m_dataAssetBundle},
      {"m_gameConfigPath", &G::m_gameConfigPath},
      {"m_gamecfgAssetBundle", &G::m_gamecfgAssetBundle},
      {"MaxPackMegabytes", IntField{&G::MaxPackMegabytes, 1, kMaxMegabytes}},
      {"MaxImageMegabytes", IntField{&G::MaxImageMegabytes, 1, kMaxMegabytes}},
      {"DownloadMinBytesPerSecond", IntField{&G::DownloadMinBytesPerSecond, 1, kIntMax}},
      {"DownloadRateWindowSeconds", IntField{&G::DownloadRateWindowSeconds, 1, kIntMax}},
      {"DownloadMinAverageBytesPerSecond",
       IntField{&G::DownloadMinAverageBytesPerSecond, 1, kIntMax}},
      {"HttpMaxBodyMegabytes", IntField{&G::HttpMaxBodyMegabytes, 1, kMaxMegabytes}},
      {"platformName", &G::platformName},
      {"LuaMemoryLimitMB", IntField{&G::LuaMemoryLimitMB, 1, 1 << 20}},
      {"TcpMaxQueuedBytes", IntField{&G::TcpMaxQueuedBytes, 1, kIntMax}},
      {"TcpMaxQueuedMessages", IntField{&G::TcpMaxQueuedMessages, 1, kIntMax}},
      {"TcpDisconnectWaitMs", IntField{&G::TcpDisconnectWaitMs, 0, kIntMax}},
  };
  return settings;
}

// Exact, case-sensitive match. The pointer stays valid for the rest of the run because the table
// is not changed after it is built; null means no such setting.
const Setting* FindSetting(std::string_view name) {
  const auto& settings = Settings();
  const auto it = std::find_if(settings.begin(), settings.end(),
                               [name](const Setting& s) { return s.name == name; });
  return it == settings.end() ? nullptr : &*it;
}

// A checked value waiting to be stored in its setting.
using Value = std::variant<bool, int, std::string, ChannelType>;

// Holds either a value or an error. Callers test `value`, since a valid value may itself be false,
// 0 or an empty string.
struct Parsed {
  std::optional<Value> value;
  std::string error;
};

// The tail of an error message. For a secret setting it is empty, so the message says what was
// expected without repeating what was given.
std::string Quoted(const Setting& setting, std::string_view shown) {
  return setting.secret ? std::string() : ", got '" + std::string(shown) + "'";
}

std::string IntRange(const IntField& field) {
  return "a decimal integer from " + std::to_string(field.min) + " to " + std::to_string(field.max);
}

// Parses into long long first, so a number too big for int is still read and then refused by the
// range check: "70000" for mLoginPort is above 65535. The whole text must be used up, which
// refuses "12a", a leading space and a leading plus sign.
std::optional<int> ParseInt(std::string_view text, const IntField& field) {
  long long parsed = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  if (parsed < field.min || parsed > field.max) return std::nullopt;
  return static_cast<int>(parsed);
}

// Checks text against the setting's type without storing anything; std::visit picks the overload
// that fits the target.
Parsed FromText(const Setting& setting, std::string_view text) {
  struct Visitor {
    const Setting& setting;
    std::string_view text;
    // Just these four spellings count; "True" or "yes" is an error.
    Parsed operator()(bool*) const {
      if (text == "true" || text == "1") return {true, {}};
      if (text == "false" || text == "0") return {false, {}};
      return {std::nullopt, "setting '" + std::string(setting.name) +
                                "' expects true, false, 1 or 0" + Quoted(setting, text)};
    }
    Parsed operator()(const IntField& field) const {
      if (const auto v = ParseInt(text, field)) return {*v, {}};
      return {std::nullopt, "setting '" + std::string(setting.name) + "' expects " +
                                IntRange(field) + Quoted(setting, text)};
    }
    // Strings have no rule to break, so even an empty text is accepted.
    Parsed operator()(std::string*) const { return {std::string(text), {}}; }
    Parsed operator()(ChannelType*) const {
      if (const auto v = ParseChannelType(text)) return {*v, {}};
      return {std::nullopt, "setting '" + std::string(setting.name) +
                                "' expects Develop, Testing, Ferrowick or 0 to 2" +
                                Quoted(setting, text)};
    }
  };
  return std::visit(Visitor{setting, text}, setting.target);
}

// Stricter about types than FromText, since JSON carries its own: a boolean setting refuses 1 and
// "true", and an integer setting refuses "8080" in quotes. As in FromText, nothing is stored.
Parsed FromJson(const Setting& setting, const nlohmann::json& json) {
  // A value of the wrong type is shown cut short: it may be large or deeply nested.
  const std::string shown =
      json.is_string() ? json.get<std::string>() : engine::json_values::Shown(json);
  struct Visitor {
    const Setting& setting;
    const nlohmann::json& json;
    const std::string& shown;
    std::string Error(std::string_view expected) const {
      return "setting '" + std::string(setting.name) + "' expects " + std::string(expected) +
             Quoted(setting, shown);
    }
    Parsed operator()(bool*) const {
      if (json.is_boolean()) return {json.get<bool>(), {}};
      return {std::nullopt, Error("a boolean")};
    }
    Parsed operator()(const IntField& field) const {
      // Goes back through the text form so the range check exists once: 8080 becomes "8080" and is
      // parsed again. A number written as 8080.0 is a float in JSON terms and is refused.
      if (json.is_number_integer()) return FromText(setting, json.dump());
      return {std::nullopt, Error(IntRange(field))};
    }
    Parsed operator()(std::string*) const {
      if (json.is_string()) return {json.get<std::string>(), {}};
      return {std::nullopt, Error("a string")};
    }
    Parsed operator()(ChannelType*) const {
      // A channel may be given by name or by number, so both kinds are handed to the text rules of
      // ParseChannelType.
      if (json.is_string() || json.is_number_integer()) return FromText(setting, shown);
      return {std::nullopt, Error("a channel name or number")};
    }
  };
  return std::visit(Visitor{setting, json, shown}, setting.target);
}

// Does no checking of its own. The value must hold the type the setting expects, or std::get
// throws; values from FromText, FromJson or Read for the same setting fit.
void Store(const Setting& setting, Value value) {
  std::visit(
      [&value](auto target) {
        // IntField wraps its pointer together with the bounds, so it needs its own branch; for
        // plain pointers the pointed-to type names the alternative to take out.
        if constexpr (std::is_same_v<decltype(target), IntField>) {
          *target.value = std::get<int>(value);
        } else {
          using T = std::remove_pointer_t<decltype(target)>;
          *target = std::move(std::get<T>(value));
        }
      },
      setting.target);
}

// The names of the settings given by Set or ApplyJson since launch (or the last RestoreDefaults).
std::set<std::string, std::less<>>& Overridden() {
  // The std::less<> comparison lets IsOverridden look up a string_view without building a string.
  static std::set<std::string, std::less<>> names;
  return names;
}

// Counterpart of Store: copies the field's present value into the variant, so a later change to
// the field does not alter the copy.
Value Read(const Setting& setting) {
  return std::visit(
      [](auto target) -> Value {
        if constexpr (std::is_same_v<decltype(target), IntField>) {
          return *target.value;
        } else {
          return *target;
        }
      },
      setting.target);
}

// Every setting's value at launch, taken before main() runs: the header's inline variables are
// initialised before this one.
const std::vector<Value> kLaunchValues = [] {
  std::vector<Value> values;
  // Appended in table order, so entry i belongs to row i; RestoreDefaults depends on that.
  for (const Setting& setting : Settings()) values.push_back(Read(setting));
  return values;
}();

std::string UnknownSetting(std::string_view name) {
  return "unknown setting '" + std::string(name) + "'";
}

}  // namespace

// A number cast to ChannelType that matches no enumerator gives an empty name.
std::string_view ChannelTypeName(ChannelType type) {
  switch (type) {
    case ChannelType::Develop:
      return "Develop";
    case ChannelType::Testing:
      return "Testing";
    case ChannelType::Ferrowick:
      return "Ferrowick";
  }
  return {};
}

// Accepts the exact name or the plain decimal number, so "testing" in lower case or a number with
// a leading zero is refused. A new channel must be added to this list as well as to
// ChannelTypeName to be recognised.
std::optional<ChannelType> ParseChannelType(std::string_view text) {
  for (auto type : {ChannelType::Develop, ChannelType::Testing, ChannelType::Ferrowick}) {
    if (text == ChannelTypeName(type) || text == std::to_string(static_cast<int>(type))) {
      return type;
    }
  }
  return std::nullopt;
}

// Nothing is put between the base and "version", so the base setting must bring its own final
// slash: "res/" with Version "1.2", UserGroup "a" and platformName "p" gives
// "res/version1.2/a/p/".
std::string VelGlobal::BaseDownloadResourceURL() {
  return Slashed(m_baseDownloadResourceURL + "version" + Version + "/" + UserGroup + "/" +
                 platformName + "/");
}

// Sits beside the data folder, one level up, and has no version part, unlike the upload path.
std::string VelGlobal::AssetBundlesOutputPath() {
  return Slashed(dataPath + "/../" + m_assetBundlesOutputPath + "/" + platformName + "/");
}

std::string VelGlobal::AssetBundlesUploadPath() {
  return Slashed(dataPath + "/../" + m_assetBundlesUploadPath + "/version" + Version + "/" +
                 platformName + "/");
}

std::string VelGlobal::AssetBundlesLocalPath() {
  return Slashed(streamingAssetsPath + "/" + platformName + "/");
}

// The version is part of the path, so packs downloaded for different versions land in different
// folders.
std::string VelGlobal::AssetBundlesDownloadPath() {
  return Slashed(persistentDataPath + "/" + m_assetBundlesDownloadPath + "/version" + Version +
                 "/" + platformName + "/");
}

// Carries neither version nor platform, so the folder stays the same when Version changes.
std::string VelGlobal::UserFilesDownloadPath() {
  return Slashed(persistentDataPath + "/" + m_userFilesDownloadPath + "/");
}

// The result is the same for each ResourceMode. The final slash is added here, so a module's file
// name can be appended directly.
std::string VelGlobal::LuaPath(ResourceMode) {
  return Slashed(dataPath + "/../../" + m_luaPath + "/");
}

// No slash is added at the end, unlike LuaPath; the result ends just as the setting does.
std::string VelGlobal::DataConfigPath(ResourceMode) {
  return Slashed(dataPath + "/../../" + m_dataConfigPath);
}

std::string VelGlobal::GameConfigPath(ResourceMode) {
  return Slashed(dataPath + "/../../" + m_gameConfigPath);
}

namespace {

struct DataSet {
  std::string_view param;
  std::string_view dataFolder;
  std::string_view serverFolder;
};

// Folder values end in a slash because the callers append none. The dis sets map to release
// folders on the server side: "dis01" gives "server_release_config/release01/".
constexpr std::array<DataSet, 6> kDataSets = {{
    {"dev01", "DataConfig/dev01/", "server_dev_config/dev01/"},
    {"dev02", "DataConfig/dev02/", "server_dev_config/dev02/"},
    {"dev03", "DataConfig/dev03/", "server_dev_config/dev03/"},
    {"dis01", "DataConfig/dis01/", "server_release_config/release01/"},
    {"dis02", "DataConfig/dis02/", "server_release_config/release02/"},
    {"dis03", "DataConfig/dis03/", "server_release_config/release03/"},
}};

const DataSet* FindDataSet(std::string_view param) {
  for (const DataSet& set : kDataSets) {
    if (set.param == param) return &set;
  }
  return nullptr;
}

}  // namespace

// With dataPath "/g/a/b", "dev02" gives "/g/a/b/../../DataConfig/dev02/". A name that is not in
// the table is no error: the result is then the folder two levels up itself.
std::string VelGlobal::DataConfigPathParam(std::string_view param) {
  const DataSet* set = FindDataSet(param);
  return Slashed(dataPath + "/../../" + std::string(set ? set->dataFolder : ""));
}

// Starts one level higher than DataConfigPathParam, and an unknown name likewise gives just that
// starting folder.
std::string VelGlobal::ServerDataConfigPathParam(std::string_view param) {
  const DataSet* set = FindDataSet(param);
  return Slashed(dataPath + "/../../../" + std::string(set ? set->serverFolder : ""));
}

// Adds a six-digit number as the query. The address passed in should have no query yet, because
// "?t=" is appended as it is. The generator is per thread, so calls need no lock; two calls may
// still draw the same number.
std::string VelGlobal::CreateRandomUrl(std::string_view url) {
  thread_local std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<int> draw(100000, 999999);
  return std::string(url) + "?t=" + std::to_string(draw(engine));
}

// Asks the native library on each call and keeps no copy. A library that cannot be loaded makes it
// throw NativeLibraryError.
std::string VelGlobal::AssetBundlesSecret() {
  // Called in this order on purpose: the parts are joined as 1, 2, 3, 4.
  const std::int32_t parts[] = {
      ANativeRuntime::exp_assetbundle_secret1(), ANativeRuntime::exp_assetbundle_secret2(),
      ANativeRuntime::exp_assetbundle_secret3(), ANativeRuntime::exp_assetbundle_secret4()};
  std::string key;
  for (std::int32_t part : parts) {
    // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion cannot run out
    // of room. to_chars writes no terminating zero, hence the append up to result.ptr. Parts are
    // joined without a separator: 12, -3, 4 and 5 would give "12-345".
    char text[16];
    const auto result = std::to_chars(std::begin(text), std::end(text), part);
    key.append(text, result.ptr);
  }
  return key;
}

// Widened to 64 bits before the shift, because 4096 megabytes is already 4294967296 bytes, more
// than an int can hold.
engine::PackLimits VelGlobal::PackLimits() {
  return {std::uint64_t(MaxPackMegabytes) << 20, std::uint64_t(MaxImageMegabytes) << 20};
}

// Sets three fields from the settings; other fields of WebTimeouts, if it has more, keep their
// defaults.
engine::WebTimeouts VelGlobal::DownloadTimeouts() {
  engine::WebTimeouts timeouts;
  timeouts.stallSeconds = DownloadRateWindowSeconds;
  timeouts.minBytesPerSecond = DownloadMinBytesPerSecond;
  timeouts.minAverageBytesPerSecond = DownloadMinAverageBytesPerSecond;
  return timeouts;
}

std::size_t VelGlobal::HttpMaxBodyBytes() {
  return std::size_t(HttpMaxBodyMegabytes) << 20;
}

// Returns an empty string on success and the message otherwise; on an error neither the field nor
// the overridden mark changes. Giving a setting the value it already has still marks it as
// overridden.
std::string VelGlobal::Set(std::string_view name, std::string_view value) {
  const Setting* setting = FindSetting(name);
  if (!setting) return UnknownSetting(name);
  Parsed parsed = FromText(*setting, value);
  if (!parsed.value) return parsed.error;
  Store(*setting, std::move(*parsed.value));
  Overridden().emplace(setting->name);
  return {};
}

// All or nothing: the first pass checks each entry and collects the errors, one per line, and the
// second stores only if there were none. With Build 5 and mLoginPort 70000 the port is refused, so
// Build keeps its old value too. An empty object succeeds and changes nothing.
std::string VelGlobal::ApplyJson(const nlohmann::json& settings) {
  if (!settings.is_object()) return "settings must be a JSON object of field names to values";
  std::vector<std::pair<const Setting*, Value>> checked;
  std::string errors;
  for (const auto& [name, json] : settings.items()) {
    std::string error;
    if (const Setting* setting = FindSetting(name)) {
      Parsed parsed = FromJson(*setting, json);
      if (parsed.value) {
        checked.emplace_back(setting, std::move(*parsed.value));
        continue;
      }
      error = std::move(parsed.error);
    } else {
      error = UnknownSetting(name);
    }
    if (!errors.empty()) errors += '\n';
    errors += error;
  }
  if (!errors.empty()) return errors;
  for (auto& [setting, value] : checked) {
    Store(*setting, std::move(value));
    Overridden().emplace(setting->name);
  }
  return {};
}

// An unknown name gives false, the same as a known setting that was left alone.
bool VelGlobal::IsOverridden(std::string_view name) {
  return Overridden().contains(name);
}

// The three base paths have no row in the table, so they are emptied here and must be set again
// before the path builders are used.
void VelGlobal::RestoreDefaults() {
  const std::vector<Setting>& settings = Settings();
  // Both lists come from the same table and so have equal length; the launch value is copied,
  // which lets this run more than once.
  for (std::size_t i = 0; i < settings.size(); ++i) Store(settings[i], kLaunchValues[i]);
  Overridden().clear();
  dataPath.clear();
  persistentDataPath.clear();
  streamingAssetsPath.clear();
}

// An unknown name counts as not secret, so a caller that needs to tell the two apart must check
// the name separately.
bool VelGlobal::IsSecret(std::string_view name) {
  const Setting* setting = FindSetting(name);
  return setting && setting->secret;
}

}  // namespace host
