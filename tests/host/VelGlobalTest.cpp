/*
 * Checks the host's static settings and the functions that build download addresses and folders
 * from them. Settings change in three ways: by direct assignment, by name through Set, or in bulk
 * through ApplyJson. The last two return an empty string on success and an error text otherwise,
 * and a refused value leaves the old one in place. Names given through Set or ApplyJson are also
 * marked as overridden until RestoreDefaults runs. All of this is process-wide, so each test
 * depends on starting from the defaults with the same platform folders.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <tuple>

#include "host/VelGlobal.h"

namespace {

using host::ChannelType;
using host::ResourceMode;
using host::VelGlobal;

// Applies the macro X to each setting's name, so a single list can produce a check per field. The
// list is kept by hand: a setting that is not added here is not covered by the test that uses it.
// The platform folders assigned in SetUp are not part of it.
#define VELGLOBAL_SETTINGS(X)                                                                      \
  X(IsDebug)                                                                                       \
  X(MultiLanguage)                                                                                 \
  X(DefaultLanguage)                                                                               \
  X(UCToken)                                                                                       \
  X(UserGroup) X(mLoginIP) X(mLoginPort) X(IsUseSDK) X(IsResetAccount) X(IsForUWA) X(iPhoneX)      \
      X(BangsHigh) X(mChannelType) X(ProductName) X(BundleIdentifier) X(Version) X(Build)          \
          X(VersionCode) X(m_baseDownloadResourceURL) X(m_versionListPublicKey) X(APP_ID)          \
              X(APP_KEY) X(ApplestoreID) X(FacebookAppID) X(AppflyerKey) X(IsEnabledBugly)         \
                  X(BuglyAppId) X(IsEnabledTalkingdata) X(TDGAAppId) X(TDGAAppChannel)             \
                      X(TDGACurrencyType) X(IronAppKey) X(AdmobAPPID) X(IronObjectName)            \
                          X(UpdateFileName) X(VersionFileName) X(m_assetBundlesOutputPath)         \
                              X(m_assetBundlesUploadPath) X(m_assetBundlesDownloadPath)            \
                                  X(m_userFilesDownloadPath) X(m_luaPath) X(m_luaAssetBundle)      \
                                      X(m_dataConfigPath) X(m_dataAssetBundle) X(m_gameConfigPath) \
                                          X(m_gamecfgAssetBundle)


// Every test starts from the built-in defaults (ResetProcessState.cpp) and the same platform
// folders.
class VelGlobalTest : public testing::Test {
 protected:
  // These values normally depend on the device, so fixed ones are assigned to make the built paths
  // predictable.
  void SetUp() override {
    VelGlobal::dataPath = "/work/game/Assets";
    VelGlobal::persistentDataPath = "/data/user/files";
    VelGlobal::streamingAssetsPath = "/apk/assets";
    VelGlobal::platformName = "Android";
  }
};

TEST_F(VelGlobalTest, BuildersWithDefaults) {
  // Holding the builders as std::function lets plain static functions and lambdas that fix a mode
  // share one table. The expected texts keep their /../ parts, since the builders join strings and
  // do not normalise the path.
  const std::vector<std::pair<std::function<std::string()>, std::string>> cases = {
      {VelGlobal::BaseDownloadResourceURL, "http://127.0.0.1:8080/Vantorra/version1.0/0/Android/"},
      {VelGlobal::AssetBundlesOutputPath, "/work/game/Assets/../AssetBundles/Android/"},
      {VelGlobal::AssetBundlesUploadPath, "/work/game/Assets/../Upload/version1.0/Android/"},
      {VelGlobal::AssetBundlesLocalPath, "/apk/assets/Android/"},
      {VelGlobal::AssetBundlesDownloadPath, "/data/user/files/abdoc/version1.0/Android/"},
      {VelGlobal::UserFilesDownloadPath, "/data/user/files/userdoc/"},
      {[] { return VelGlobal::LuaPath(ResourceMode::Local); }, "/work/game/Assets/../../Lua/"},
      {[] { return VelGlobal::DataConfigPath(ResourceMode::Local); },
       "/work/game/Assets/../../DataConfig/DataCfg_Output/"},
      {[] { return VelGlobal::GameConfigPath(ResourceMode::Local); },
       "/work/game/Assets/../../GameCfg/"},
  };
  for (const auto& [builder, expected] : cases) EXPECT_EQ(builder(), expected);
}

// The user group from the login and the platform folder name the download folders; an unknown
// platform leaves its segment empty.
TEST_F(VelGlobalTest, UserGroupAndPlatformNameTheDownloadFolders) {
  // The group changes the address and not the local folder: group 3 turns /0/ into /3/ in the URL,
  // while the folder stays the same for both groups. The platform changes both, and an empty
  // platform leaves a double slash at the end.
  const struct {
    std::string group;
    std::string platform;
    std::string url;
    std::string folder;
  } cases[] = {
      {"0", "Android", "http://127.0.0.1:8080/Vantorra/version1.0/0/Android/",
       "/data/user/files/abdoc/version1.0/Android/"},
      {"3", "Android", "http://127.0.0.1:8080/Vantorra/version1.0/3/Android/",
       "/data/user/files/abdoc/version1.0/Android/"},
      {"0", "iOS", "http://127.0.0.1:8080/Vantorra/version1.0/0/iOS/",
       "/data/user/files/abdoc/version1.0/iOS/"},
      {"0", "", "http://127.0.0.1:8080/Vantorra/version1.0/0//",
       "/data/user/files/abdoc/version1.0//"},
  };
  for (const auto& c : cases) {
    VelGlobal::UserGroup = c.group;
    VelGlobal::platformName = c.platform;
    // The group and platform are added to the message because the loop has no trace to tell which
    // row failed.
    EXPECT_EQ(VelGlobal::BaseDownloadResourceURL(), c.url) << c.group << " " << c.platform;
    EXPECT_EQ(VelGlobal::AssetBundlesDownloadPath(), c.folder) << c.group << " " << c.platform;
  }
}

// Backslashes are replaced in the finished text, whether they came from a platform folder or from
// a setting.
TEST_F(VelGlobalTest, BackslashesBecomeSlashesEverywhereInTheResult) {
  VelGlobal::persistentDataPath = "C:\\Users\\me\\AppData";
  VelGlobal::dataPath = "D:\\game\\Assets";
  VelGlobal::streamingAssetsPath = "E:\\apk";
  VelGlobal::m_baseDownloadResourceURL = "http://host\\Vantorra\\";
  VelGlobal::m_assetBundlesDownloadPath = "ab\\doc";
  EXPECT_EQ(VelGlobal::AssetBundlesDownloadPath(),
            "C:/Users/me/AppData/ab/doc/version1.0/Android/");
  EXPECT_EQ(VelGlobal::UserFilesDownloadPath(), "C:/Users/me/AppData/userdoc/");
  EXPECT_EQ(VelGlobal::LuaPath(ResourceMode::Internet), "D:/game/Assets/../../Lua/");
  EXPECT_EQ(VelGlobal::AssetBundlesLocalPath(), "E:/apk/Android/");
  EXPECT_EQ(VelGlobal::BaseDownloadResourceURL(), "http://host/Vantorra/version1.0/0/Android/");
  EXPECT_EQ(VelGlobal::DataConfigPathParam("dev01"), "D:/game/Assets/../../DataConfig/dev01/");
  // CreateRandomUrl is the exception and keeps the backslash. The first six characters, a,
  // backslash, b, ?, t and =, are compared because the number after them varies.
  EXPECT_EQ(VelGlobal::CreateRandomUrl("a\\b").substr(0, 6), "a\\b?t=");
}

// The resource mode is accepted as a parameter, but all three modes give the same development
// folders.
TEST_F(VelGlobalTest, ModeDoesNotChangeTheDevelopmentFolders) {
  for (auto mode : {ResourceMode::Local, ResourceMode::Internet, ResourceMode::LocalSimulate}) {
    EXPECT_EQ(VelGlobal::LuaPath(mode), "/work/game/Assets/../../Lua/");
    EXPECT_EQ(VelGlobal::DataConfigPath(mode), "/work/game/Assets/../../DataConfig/DataCfg_Output/");
    EXPECT_EQ(VelGlobal::GameConfigPath(mode), "/work/game/Assets/../../GameCfg/");
  }
}

TEST_F(VelGlobalTest, DataSetFolders) {
  const std::string prefix = "/work/game/Assets/../../";
  // Columns are the parameter, the client data folder and the server data folder. Names must match
  // exactly: another case, a trailing space or an unlisted number selects no folder. For the
  // server the dis sets map to release names, so dis02 becomes release02.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"dev01", "DataConfig/dev01/", "server_dev_config/dev01/"},
      {"dev02", "DataConfig/dev02/", "server_dev_config/dev02/"},
      {"dev03", "DataConfig/dev03/", "server_dev_config/dev03/"},
      {"dis01", "DataConfig/dis01/", "server_release_config/release01/"},
      {"dis02", "DataConfig/dis02/", "server_release_config/release02/"},
      {"dis03", "DataConfig/dis03/", "server_release_config/release03/"},
      {"DEV01", "", ""},
      {"Dis02", "", ""},
      {"dev04", "", ""},
      {"dev01 ", "", ""},
      {"", "", ""},
  };
  // An unrecognised name is not reported as an error; the caller gets the bare parent folder,
  // /work/game/Assets/../../ for the client data. The server folders hang one level further up,
  // hence the extra "../".
  for (const auto& [param, data, server] : cases) {
    EXPECT_EQ(VelGlobal::DataConfigPathParam(param), prefix + data) << param;
    EXPECT_EQ(VelGlobal::ServerDataConfigPathParam(param), prefix + "../" + server) << param;
  }
}

TEST_F(VelGlobalTest, RandomUrlAppendsSixDigitsDrawnOverTheWholeRange) {
  // The first digit must not be 0, which pins the number to six digits, 100000 to 999999.
  const std::regex form(R"(http://x/update\.json\?t=([1-9][0-9]{5}))");
  // Each starts at the opposite end of the range, so the first draw already replaces both.
  int low = 999999;
  int high = 0;
  // The range holds 900000 values, so a draw falls below 101000 with a chance of 1 in 900. Missing
  // that band 20000 times in a row has a probability of about e^-22, so the bounds below do not
  // make the test fail by chance.
  for (int i = 0; i < 20000; ++i) {
    const std::string url = VelGlobal::CreateRandomUrl("http://x/update.json");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(url, match, form)) << url;
    const int value = std::stoi(match[1]);
    low = std::min(low, value);
    high = std::max(high, value);
  }
  // A uniform draw from 100000..999999 reaches both ends of the range in 20000 tries.
  EXPECT_LT(low, 101000);
  EXPECT_GT(high, 998000);
}

// The suffix is appended blindly, so an address with a query ends up with a second question mark
// instead of an ampersand. The length is 14 characters of address, 3 of "?t=" and 6 digits, 23 in
// all.
TEST_F(VelGlobalTest, RandomUrlDoesNotLookForAnExistingQuery) {
  const std::string url = VelGlobal::CreateRandomUrl("http://x/a?b=1");
  EXPECT_EQ(url.substr(0, 17), "http://x/a?b=1?t=");
  EXPECT_EQ(url.size(), 23u);
}

TEST_F(VelGlobalTest, DefaultsHaveTheirDocumentedValuesAndForms) {
  EXPECT_FALSE(VelGlobal::IsDebug);
  EXPECT_TRUE(VelGlobal::MultiLanguage);
  EXPECT_EQ(VelGlobal::DefaultLanguage, "English");
  EXPECT_EQ(VelGlobal::UserGroup, "0");
  EXPECT_EQ(VelGlobal::mChannelType, ChannelType::Develop);
  EXPECT_EQ(VelGlobal::Version, "1.0");
  EXPECT_EQ(VelGlobal::Build, 2);
  EXPECT_EQ(VelGlobal::VersionCode, 1);
  EXPECT_EQ(VelGlobal::IMPORT_NAME, "Kestrune");
  // For these fields only the form is fixed, such as length and alphabet, so a default may be
  // replaced by another of the same shape without touching the test.
  const std::vector<std::pair<std::string, std::string>> forms = {
      {VelGlobal::APP_ID, "[0-9]{4}"},
      {VelGlobal::APP_KEY, "[A-Za-z0-9]{20}"},
      {VelGlobal::ApplestoreID, "[0-9]{10}"},
      {VelGlobal::FacebookAppID, "[0-9]{15}"},
      {VelGlobal::AppflyerKey, "[A-Za-z0-9]{22}"},
      {VelGlobal::BuglyAppId, "[0-9a-f]{10}"},
      {VelGlobal::TDGAAppId, "[0-9A-F]{32}"},
      {VelGlobal::IronAppKey, "[0-9a-f]{8}"},
      {VelGlobal::AdmobAPPID, ".{38}"},
      {VelGlobal::m_baseDownloadResourceURL, "http://[^/]+/Vantorra/"},
      {VelGlobal::BundleIdentifier, "[a-z]+(\\.[a-z]+)+"},
  };
  // regex_match has to cover the whole value, so extra characters at either end count as a
  // mismatch.
  for (const auto& [value, pattern] : forms) {
    EXPECT_TRUE(std::regex_match(value, std::regex(pattern))) << value << " !~ " << pattern;
  }
}

TEST_F(VelGlobalTest, EveryFieldCanBeSetByItsName) {
// An empty value is wrong for number and switch fields, and their error is accepted here; the test
// fails only if the name itself is unknown. The macro carries its own semicolon because the list
// puts nothing between its entries.
#define CHECK_NAME(name) EXPECT_NE(VelGlobal::Set(#name, ""), "unknown setting '" #name "'");
  VELGLOBAL_SETTINGS(CHECK_NAME)
#undef CHECK_NAME
}

TEST_F(VelGlobalTest, SetAcceptsGoodValues) {
  // The third column reads the setting back. It is a function because the fields have different
  // types and must be read after Set has run.
  const std::vector<std::tuple<std::string, std::string, std::function<bool()>>> cases = {
      {"IsDebug", "true", [] { return VelGlobal::IsDebug; }},
      {"IsDebug", "0", [] { return !VelGlobal::IsDebug; }},
      {"MultiLanguage", "false", [] { return !VelGlobal::MultiLanguage; }},
      {"IsUseSDK", "1", [] { return VelGlobal::IsUseSDK; }},
      {"mLoginPort", "65535", [] { return VelGlobal::mLoginPort == 65535; }},
      {"mLoginPort", "0", [] { return VelGlobal::mLoginPort == 0; }},
      {"BangsHigh", "-44", [] { return VelGlobal::BangsHigh == -44; }},
      {"Build", "2147483647", [] { return VelGlobal::Build == 2147483647; }},
      {"VersionCode", "-2147483648", [] { return VelGlobal::VersionCode == -2147483648LL; }},
      {"mChannelType", "Ferrowick",
       [] { return VelGlobal::mChannelType == ChannelType::Ferrowick; }},
      {"mChannelType", "1", [] { return VelGlobal::mChannelType == ChannelType::Testing; }},
      {"Version", "2.3.1", [] { return VelGlobal::Version == "2.3.1"; }},
      {"UserGroup", "", [] { return VelGlobal::UserGroup.empty(); }},
      {"DefaultLanguage", " Chinese ", [] { return VelGlobal::DefaultLanguage == " Chinese "; }},
      {"APP_KEY", "k", [] { return VelGlobal::APP_KEY == "k"; }},
  };
  // The rows build on each other: IsDebug is false by default, so setting it to 0 proves something
  // only because the row before made it true. Numbers are tried at both ends of their range, and
  // text is stored as given, including surrounding spaces.
  for (const auto& [name, value, holds] : cases) {
    EXPECT_EQ(VelGlobal::Set(name, value), "") << name << "=" << value;
    EXPECT_TRUE(holds()) << name << "=" << value;
  }
}

TEST_F(VelGlobalTest, SetRejectsBadValuesAndKeepsTheOldOne) {
  // Both values differ from the defaults, so the checks at the end can tell a kept value from one
  // that was reset.
  VelGlobal::mLoginPort = 7000;
  VelGlobal::Build = 5;
  // The third column is a part of the expected message and not all of it. Numbers are parsed
  // strictly: a plus sign, a leading space, a hex prefix or trailing letters are all refused, and
  // so is a value one past the limit, such as 65536 or 2147483648.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"IsDebug", "yes", "setting 'IsDebug' expects true, false, 1 or 0, got 'yes'"},
      {"IsDebug", "True", "setting 'IsDebug' expects true, false, 1 or 0, got 'True'"},
      {"IsDebug", "", "setting 'IsDebug' expects true, false, 1 or 0, got ''"},
      {"mLoginPort", "65536",
       "setting 'mLoginPort' expects a decimal integer from 0 to 65535, got '65536'"},
      {"mLoginPort", "-1", "setting 'mLoginPort' expects a decimal integer from 0 to 65535"},
      {"Build", "2147483648", "setting 'Build' expects a decimal integer from -2147483648"},
      {"Build", "12abc", "got '12abc'"},
      {"Build", "+3", "got '+3'"},
      {"Build", " 3", "got ' 3'"},
      {"Build", "0x10", "got '0x10'"},
      {"Build", "", "got ''"},
      {"mChannelType", "3", "setting 'mChannelType' expects Develop, Testing, Ferrowick or 0 to 2"},
      {"mChannelType", "develop", "got 'develop'"},
      {"NoSuchField", "1", "unknown setting 'NoSuchField'"},
      {"isdebug", "true", "unknown setting 'isdebug'"},
  };
  for (const auto& [name, value, error] : cases) {
    // On a mismatch Set runs a second time just to print its message, which changes nothing as
    // long as the value is refused again.
    EXPECT_NE(VelGlobal::Set(name, value).find(error), std::string::npos)
        << name << "=" << value << ": " << VelGlobal::Set(name, value);
  }
  EXPECT_FALSE(VelGlobal::IsDebug);
  EXPECT_EQ(VelGlobal::mLoginPort, 7000);
  EXPECT_EQ(VelGlobal::Build, 5);
  EXPECT_EQ(VelGlobal::mChannelType, ChannelType::Develop);
}

// JSON values keep their own types: switches are booleans, ports are numbers, and the channel may
// be a name or a number.
TEST_F(VelGlobalTest, ApplyJsonAppliesEveryEntry) {
  const auto settings = nlohmann::json::parse(R"({
    "IsDebug": true, "mLoginIP": "10.0.0.2", "mLoginPort": 9001, "mChannelType": "Testing",
    "Version": "1.2", "IronAppKey": "0badf00d"
  })");
  EXPECT_EQ(VelGlobal::ApplyJson(settings), "");
  EXPECT_TRUE(VelGlobal::IsDebug);
  EXPECT_EQ(VelGlobal::mLoginIP, "10.0.0.2");
  EXPECT_EQ(VelGlobal::mLoginPort, 9001);
  EXPECT_EQ(VelGlobal::mChannelType, ChannelType::Testing);
  EXPECT_EQ(VelGlobal::Version, "1.2");
  EXPECT_EQ(VelGlobal::IronAppKey, "0badf00d");
  EXPECT_EQ(VelGlobal::ApplyJson(nlohmann::json::parse(R"({"mChannelType": 2})")), "");
  EXPECT_EQ(VelGlobal::mChannelType, ChannelType::Ferrowick);
}

// The object mixes two good entries with six bad ones. All of them are checked before any is
// stored, so IsDebug and Version keep their defaults although their own values are fine.
TEST_F(VelGlobalTest, ApplyJsonWithAnyBadEntryAppliesNothingAndListsEveryError) {
  const auto settings = nlohmann::json::parse(R"({
    "IsDebug": true, "Version": "9.9", "mLoginPort": "80", "Build": 1.5, "Nope": 1,
    "MultiLanguage": "false", "mChannelType": [1], "UserGroup": 3
  })");
  const std::string errors = VelGlobal::ApplyJson(settings);
  // Text is not converted to numbers or switches here: "80" is refused for the port as a JSON
  // string, although Set would accept the same characters.
  for (const char* expected :
       {"unknown setting 'Nope'",
        "setting 'mLoginPort' expects a decimal integer from 0 to 65535, got '80'",
        "setting 'Build' expects a decimal integer", "setting 'MultiLanguage' expects a boolean",
        "setting 'mChannelType' expects a channel name or number, got '[1]'",
        "setting 'UserGroup' expects a string, got '3'"}) {
    EXPECT_NE(errors.find(expected), std::string::npos) << expected << "\n" << errors;
  }
  // Six errors on separate lines have five line breaks between them and none after the last, so
  // this also shows that no further error was reported.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 5);
  EXPECT_FALSE(VelGlobal::IsDebug);
  EXPECT_EQ(VelGlobal::Version, "1.0");
}

// An empty object is valid and changes nothing, while an array is refused as a whole.
TEST_F(VelGlobalTest, ApplyJsonNeedsAnObject) {
  EXPECT_EQ(VelGlobal::ApplyJson(nlohmann::json::parse("[1, 2]")),
            "settings must be a JSON object of field names to values");
  EXPECT_EQ(VelGlobal::ApplyJson(nlohmann::json::parse("{}")), "");
}

TEST_F(VelGlobalTest, SecretsNeverAppearInErrors) {
  for (const char* name : {"APP_KEY", "AppflyerKey", "IronAppKey", "UCToken"}) {
    EXPECT_TRUE(VelGlobal::IsSecret(name)) << name;
    // A number is the wrong type for these text fields, and such an error normally quotes the
    // value, as in "got '3'". For a secret the message must name the field and leave the value
    // out. The bad Build entry adds a second error to the text, which must not reveal the value
    // either.
    const std::string error = VelGlobal::ApplyJson({{name, 12345678}, {"Build", "x"}});
    EXPECT_NE(error.find(std::string("setting '") + name + "' expects a string"),
              std::string::npos);
    EXPECT_EQ(error.find("12345678"), std::string::npos) << error;
  }
  // An unknown name counts as not secret, so callers must not read false as proof that the setting
  // exists.
  for (const char* name : {"APP_ID", "IsDebug", "Version", "NoSuchField"}) {
    EXPECT_FALSE(VelGlobal::IsSecret(name)) << name;
  }
}

// Names and numbers convert both ways, and the parser takes either form: "Testing" and "1" give
// the same channel.
TEST(ChannelType, NamesAndNumbers) {
  const std::vector<std::tuple<ChannelType, std::string, int>> cases = {
      {ChannelType::Develop, "Develop", 0},
      {ChannelType::Testing, "Testing", 1},
      {ChannelType::Ferrowick, "Ferrowick", 2},
  };
  for (const auto& [type, name, number] : cases) {
    EXPECT_EQ(host::ChannelTypeName(type), name);
    EXPECT_EQ(static_cast<int>(type), number);
    EXPECT_EQ(host::ParseChannelType(name), type);
    EXPECT_EQ(host::ParseChannelType(std::to_string(number)), type);
  }
  // A number outside the enum gives an empty name instead of an error, and unparsable text gives
  // no channel at all.
  EXPECT_EQ(host::ChannelTypeName(static_cast<ChannelType>(7)), "");
  EXPECT_EQ(host::ParseChannelType("-1"), std::nullopt);
}

// Follows the override marks through a whole cycle: set by Set and by ApplyJson, not set by
// refused values, and cleared by RestoreDefaults.
TEST_F(VelGlobalTest, GivenSettingsAreKnownAndDefaultsComeBack) {
  EXPECT_FALSE(VelGlobal::IsOverridden("IsUseSDK"));
  ASSERT_EQ(VelGlobal::Set("IsUseSDK", "true"), "");
  ASSERT_EQ(VelGlobal::ApplyJson(nlohmann::json::parse(R"({"mLoginPort": 9100, "Version": "2.5"})")),
            "");
  // A refused file applies nothing and marks nothing.
  EXPECT_NE(VelGlobal::ApplyJson(nlohmann::json::parse(R"({"mLoginIP": "x", "Build": "two"})")),
            "");
  // A failed Set must leave no mark either, which the second loop checks for BangsHigh.
  EXPECT_NE(VelGlobal::Set("BangsHigh", "tall"), "");
  for (const char* name : {"IsUseSDK", "mLoginPort", "Version"})
    EXPECT_TRUE(VelGlobal::IsOverridden(name)) << name;
  // Of the refused file, mLoginIP was a good entry and Build a bad one; neither may be marked.
  // IsDebug was not touched at all.
  for (const char* name : {"mLoginIP", "Build", "BangsHigh", "IsDebug"})
    EXPECT_FALSE(VelGlobal::IsOverridden(name)) << name;
  VelGlobal::UserGroup = "9";  // written directly, as scenes and logins do
  // The restore covers more than the marked fields: the directly written UserGroup returns to its
  // default too, and so does the dataPath that SetUp assigned. Code that needs the platform
  // folders has to assign them again afterwards.
  VelGlobal::RestoreDefaults();
  EXPECT_FALSE(VelGlobal::IsUseSDK);
  EXPECT_EQ(VelGlobal::mLoginPort, 0);
  EXPECT_EQ(VelGlobal::Version, "1.0");
  EXPECT_EQ(VelGlobal::UserGroup, "0");
  EXPECT_EQ(VelGlobal::dataPath, "");
  EXPECT_EQ(VelGlobal::platformName, "Android");
  EXPECT_FALSE(VelGlobal::IsOverridden("IsUseSDK"));
}

}  // namespace
