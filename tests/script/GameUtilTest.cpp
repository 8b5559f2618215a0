/*
 * Checks the GameUtil functions that work without packs or a server: settings, text helpers, day
 * counts, preferences and calls into the engine. Most tests are lists of a Lua expression and the
 * text it should evaluate to, run from top to bottom in one script state, so a row may depend on
 * what an earlier row set. Some results are then compared with the host or the engine directly, to
 * show that the call reached them and did not just answer the script. Host settings are statics
 * that outlive a test, so the test that changes them resets them at its end.
 */
#include <regex>
#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Animation.h"
#include "engine/scene/GameObject.h"
#include "host/VelGlobal.h"
#include "script/gameutil/GameLuaInterface.h"

namespace {

using host::VelGlobal;
using script::GameLuaInterface;

// Eval joins several results with "|" and turns a script error into text starting with "error: ".
// A call without results is empty text when it stands last, but Lua fills it with nil when another
// expression follows: BeginSamp(...), EndSamp() gives "nil", not "nil|nil".
struct Case {
  std::string expression;  // evaluated by Eval
  std::string expected;
};

class GameUtil : public scripttest::ScriptFixture {
 protected:
  void Check(const std::vector<Case>& cases) {
    // A wrong row does not stop the ones after it, and the expression is printed to tell which row
    // failed.
    for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
  }
};

TEST_F(GameUtil, TableHoldsTheBuiltFunctionsInTheirOrder) {
  const auto table = GameLuaInterface::Table();
  ASSERT_EQ(table.size(), 100u);
  // Samples from both ends and between pin the order: one function inserted at position 20 would
  // move GetTickCount from 47 to 48. The names are C strings, so they are compared by content and
  // not by pointer.
  EXPECT_STREQ(table[0].name, "StringToBase64");
  EXPECT_STREQ(table[14].name, "LuaLoadScene");
  EXPECT_STREQ(table[88].name, "ConvertTimestampToPastDays");
  EXPECT_STREQ(table[99].name, "SDKPay");
  EXPECT_STREQ(table[43].name, "WriteStringAsync");
  EXPECT_STREQ(table[47].name, "GetTickCount");
  std::vector<std::string> installed;
  for (const auto& f : GameLuaInterface::Lua_funcs) installed.emplace_back(f.name);
  EXPECT_EQ(installed.size(), 100u);  // every function of the table is built
  EXPECT_EQ(installed.front(), "StringToBase64");
  EXPECT_EQ(installed.back(), "SDKPay");
  for (const auto& f : table) {
    // An entry with a null function must leave no field in the script's table, which type()
    // reports as "nil".
    const std::string kind = f.function != nullptr ? "function" : "nil";
    EXPECT_EQ(Eval(std::string("type(GameUtil.") + f.name + ")"), kind) << f.name;
  }
}

TEST_F(GameUtil, AnExistingTableKeepsItsOtherFields) {
  // GameUtil is already installed when a test begins, so the global is replaced and Register
  // called again by hand. Fields named in the function table are overwritten; others stay.
  ASSERT_TRUE(Run("GameUtil = {Extra = 'kept', GetIsDebug = 'replaced'}"));
  script::GameLuaInterface::Register(L(), context_);
  Check({{"GameUtil.Extra", "kept"}, {"type(GameUtil.GetIsDebug)", "function"}});
  ASSERT_TRUE(Run("GameUtil = 5"));  // not a table: a new one
  script::GameLuaInterface::Register(L(), context_);
  Check({{"type(GameUtil)", "table"}});
}

TEST_F(GameUtil, SettingsGettersAndSetters) {
  // Kept here and put back at the end. The login address and port go back to empty and 0 instead
  // of a saved value.
  const bool debug = VelGlobal::IsDebug;
  const bool notch = VelGlobal::iPhoneX;
  const int bangs = VelGlobal::BangsHigh;
  VelGlobal::mLoginIP = "10.0.0.2";
  VelGlobal::mLoginPort = 7001;
  // The SetDebug rows follow Lua's idea of truth, where only nil and false are false: nil switches
  // debugging off, while 0 switches it on.
  Check({
      {"GameUtil.GetAppVersionInfo()", "1.0|2|1|0"},
      {"GameUtil.GetMultiLanguageState()", "true"},
      {"GameUtil.GetDefaultLanguage()", "English"},
      {"GameUtil.GetIsUseSDK(), GameUtil.GetIsResetAccount()", "false|false"},
      {"GameUtil.GetUCToken()", ""},
      {"GameUtil.GetLoginIPAndPort()", "10.0.0.2|7001"},
      {"GameUtil.GetCurrentChannel()", "0"},
      {"GameUtil.GetTDGAAppIdAndChannel()", VelGlobal::TDGAAppId + "|Default"},
      {"GameUtil.GetTDGACurrencyType()", "CNY"},
      {"GameUtil.SetDebug(true), GameUtil.GetIsDebug()", "nil|true"},
      {"GameUtil.SetDebug(nil), GameUtil.GetIsDebug()", "nil|false"},
      {"GameUtil.SetDebug(0), GameUtil.GetIsDebug()", "nil|true"},
  });
  ASSERT_EQ(Eval("GameUtil.SetIsiPhoneX(true, 44.7)"), "");
  EXPECT_TRUE(VelGlobal::iPhoneX);
  // The fraction is cut off, not rounded: 44.7 gives 44, not 45.
  EXPECT_EQ(VelGlobal::BangsHigh, 44);
  VelGlobal::IsDebug = debug;
  VelGlobal::iPhoneX = notch;
  VelGlobal::BangsHigh = bangs;
  VelGlobal::mLoginIP.clear();
  VelGlobal::mLoginPort = 0;
}

// For GetXOR, applying the same key twice restores the text, also with a key of several bytes such
// as one Chinese character. An empty key changes nothing. With a space, 0x20, as the key, letters
// switch case: A is 0x41 and becomes 0x61, a, so AbC turns into aBc. A key shorter than the text
// is repeated, and the length stays the same.
TEST_F(GameUtil, TextUtilities) {
  // Decoding ignores white space, so " aGk=" with a line break gives hi, but is strict otherwise:
  // "aGk" is not a full group of four, "a=Gk" has padding in the middle and "aG!k" a character
  // outside the alphabet. A number is taken as its text, 12 as "12", while nil is an error.
  // EscapeURL works on UTF-8 bytes, so é becomes the two escapes %C3%A9.
  Check({
      {"GameUtil.StringToBase64('hello, 世界')", "aGVsbG8sIOS4lueVjA=="},
      {"GameUtil.StringToBase64('')", ""},
      {"GameUtil.StringToBase64(12)", "MTI="},
      {"GameUtil.Base64ToString('aGVsbG8sIOS4lueVjA==')", "hello, 世界"},
      {"GameUtil.Base64ToString(' aGk=\\n')", "hi"},
      {"GameUtil.Base64ToString('aGk')", "error: Base64ToString: the text is not valid Base64"},
      {"GameUtil.Base64ToString('a=Gk')", "error: Base64ToString: the text is not valid Base64"},
      {"GameUtil.Base64ToString('aG!k')", "error: Base64ToString: the text is not valid Base64"},
      {"GameUtil.Base64ToString(nil)", "error: Base64ToString: param 1 must be string"},
      {"GameUtil.GetMD5('')", "d41d8cd98f00b204e9800998ecf8427e"},
      {"GameUtil.GetMD5('The quick brown fox jumps over the lazy dog')",
       "9e107d9d372bb6826bd81d3542a419d6"},
      {"GameUtil.EscapeURL('a b&c=d/é~_.-')", "a%20b%26c%3Dd%2F%C3%A9~_.-"},
      {"GameUtil.GetXOR('k', GameUtil.GetXOR('k', 'abc'))", "abc"},
      {"GameUtil.GetXOR('', 'abc')", "abc"},
      {"GameUtil.GetXOR('key', '')", ""},
      {"GameUtil.GetXOR(' ', 'AbC')", "aBc"},
      {"#GameUtil.GetXOR('\\1\\2', 'abcd')", "4"},
      {"GameUtil.GetXOR('中', GameUtil.GetXOR('中', '文字 and text'))", "文字 and text"},
      {"GameUtil.GetXOR(nil, 'x')", "error: GetXOR: param 1 must be string"},
  });
  // The layout of a random, version 4 GUID: the third group starts with 4 and the fourth with 8,
  // 9, a or b. Letters must be lower case.
  const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const std::string a = Eval("GameUtil.NewGUID()");
  EXPECT_TRUE(std::regex_match(a, guid)) << a;
  EXPECT_NE(a, Eval("GameUtil.NewGUID()"));
}

TEST_F(GameUtil, DayCountsFollowTheLocalCalendar) {
  // 2024-03-01 00:00:00 in Shanghai (UTC+8) is 2024-02-29 16:00:00 UTC = 1709222400.
  const std::string midnight = "1709222400";
  // The result is the difference between the two local dates plus one: 1 for the same day, 2 for
  // the next, 0 for the day before. The same 86399 seconds stay within 1 March in Shanghai but
  // cross from 29 February to 1 March in UTC, hence 1 and 2. The Berlin spans are 82800 and 85200
  // seconds, both under 86400, so dividing seconds would count no day at all. A name that is no
  // zone is an error, be it a path or a bare area such as Asia.
  Check({
      {"GameUtil.ConvertTimestampToPastDays(" + midnight + ", " + midnight +
           " + 86399, "
           "'Asia/Shanghai')",
       "1"},
      {"GameUtil.ConvertTimestampToPastDays(" + midnight + " + 3600, " + midnight +
           " + 86400, "
           "'Asia/Shanghai')",
       "2"},
      {"GameUtil.ConvertTimestampToPastDays(" + midnight + " + 86399, " + midnight +
           " + 86400 * 30, 'Asia/Shanghai')",
       "31"},
      {"GameUtil.ConvertTimestampToPastDays(" + midnight + ", " + midnight + " + 86399, 'UTC')",
       "2"},
      {"GameUtil.ConvertTimestampToPastDays(" + midnight + ", " + midnight +
           " - 1, "
           "'Asia/Shanghai')",
       "0"},
      // Berlin: 2024-03-30 23:30 CET to 2024-03-31 23:30 CEST is the next calendar day, 23 h on.
      {"GameUtil.ConvertTimestampToPastDays(1711837800, 1711920600, 'Europe/Berlin')", "2"},
      // ... and 10 minutes after the next local midnight, the day after (day 3).
      {"GameUtil.ConvertTimestampToPastDays(1711837800, 1711923000, 'Europe/Berlin')", "3"},
      {"GameUtil.ConvertTimestampToPastDays(0, 0, 'Mars/Olympus')",
       "error: ConvertTimestampToPastDays: unknown time zone 'Mars/Olympus'"},
      {"GameUtil.ConvertTimestampToPastDays(0, 0, '../../etc/passwd')",
       "error: ConvertTimestampToPastDays: unknown time zone '../../etc/passwd'"},
      {"GameUtil.ConvertTimestampToPastDays(0, 0, 'Asia')",
       "error: ConvertTimestampToPastDays: unknown time zone 'Asia'"},
      {"GameUtil.ConvertTimestampToPastDays(0, 0)",
       "error: ConvertTimestampToPastDays: param 3 must be string"},
  });
}

TEST_F(GameUtil, PreferencesByKey) {
  // Numbers are stored by their text, so the keys 5 and '5' are the same entry. A nil value is
  // stored as empty text, which a script cannot tell from an unknown key; a nil or table as the
  // key is an error.
  Check({
      {"GameUtil.SetPlayerPerfsString('name', 'Ann'), GameUtil.GetPlayerPerfsString('name')",
       "nil|Ann"},
      {"GameUtil.SetPlayerPerfsString(5, 6), GameUtil.GetPlayerPerfsString('5')", "nil|6"},
      {"GameUtil.GetPlayerPerfsString(5)", "6"},
      {"GameUtil.SetPlayerPerfsString('cleared', nil), GameUtil.GetPlayerPerfsString('cleared')",
       "nil|"},
      {"GameUtil.GetPlayerPerfsString('unknown')", ""},
      {"GameUtil.GetPlayerPerfsString(nil)", "error: PlayerPerfsString: param 1 must be string"},
      {"GameUtil.SetPlayerPerfsString({}, 'x')",
       "error: PlayerPerfsString: param 1 must be string"},
  });
  // Read from the engine directly: the value is filed under the key exactly as the script gave it.
  EXPECT_EQ(engine().preferences().GetString("name"), "Ann");
}

TEST_F(GameUtil, DeviceIdentifierIsStoredOnFirstUse) {
  const std::string id = engine().application().deviceUniqueIdentifier();
  EXPECT_EQ(Eval("GameUtil.LuaGetDeviceUniqueIdentifier()"), id);
  EXPECT_EQ(engine().preferences().GetString("deviceUniqueIdentifier"), id);
  // Once an identifier is stored it wins over the application's own, so the answer stays the same
  // even if that one changes.
  engine().preferences().SetString("deviceUniqueIdentifier", "kept-id");
  EXPECT_EQ(Eval("GameUtil.LuaGetDeviceUniqueIdentifier()"), "kept-id");
}

TEST_F(GameUtil, HostAndEngineFunctions) {
  auto object = engine::GameObject::Create(engine(), "hero");
  auto& animation = object->AddComponent<engine::Animation>();
  for (const char* clip : {"idle", "walk", "attack"}) animation.AddClip(clip);
  // Both stay as globals: the rows below use them, and anim must still be held after its component
  // is destroyed.
  ASSERT_TRUE(Run("hero = GameObject.Find('hero') anim = hero:GetComponent('Animation')"));
  // Only an Animation yields a list of names, in the order the clips were added. Otherwise the
  // last argument comes back untouched: hero itself, 7 for (nil, 7), 5 for 5. A plain table is an
  // error. GetMonoTotalMemory reports the Lua heap in bytes while collectgarbage counts in units
  // of 1024, hence the factor; the 4096 allows for what the expression itself allocates.
  Check({
      {"table.concat(GameUtil.GetAnimationNameList(anim), ',')", "idle,walk,attack"},
      {"rawequal(GameUtil.GetAnimationNameList(hero), hero)", "true"},
      {"GameUtil.GetAnimationNameList(nil, 7)", "7"},
      {"GameUtil.GetAnimationNameList(5)", "5"},
      {"GameUtil.GetAnimationNameList()", "nil"},
      {"GameUtil.GetAnimationNameList({})", "error: GetObj: wrong value type: table"},
      {"GameUtil.IsRunningInEditor()", "false"},
      {"GameUtil.BeginSamp('section'), GameUtil.EndSamp()", "nil"},
      {"GameUtil.GetMonoTotalMemory() > 1000", "true"},
      {"math.abs(GameUtil.GetMonoTotalMemory() - collectgarbage('count') * 1024) < 4096", "true"},
  });
  animation.Destroy();
  // With the component gone the script's value is no longer treated as an Animation: it is handed
  // back as it is, with no list and no error.
  Check({{"type(GameUtil.GetAnimationNameList(anim))", "userdata"}});

  Frame();
  ASSERT_EQ(Eval("GameUtil.SetTimeScale(0.5)"), "");
  // One second passes: the unscaled time is 1.0 and the scaled time 1.0 * 0.5 = 0.5.
  Frame(1.0);
  EXPECT_DOUBLE_EQ(engine().time().deltaTime(), 0.5);
  EXPECT_DOUBLE_EQ(engine().time().unscaledDeltaTime(), 1.0);
  // A negative scale is ignored without an error, so the 0.5 set before remains.
  EXPECT_EQ(Eval("GameUtil.SetTimeScale(-1), Time.timeScale"), "nil|0.5");
}

TEST_F(GameUtil, CollectingReleasesUnreachedObjectsAndDetachingUnregisters) {
  engine::GameObject::Create(engine(), "thing");
  ASSERT_TRUE(
      // In a coroutine of its own: LuaJIT does not clear a frame's unused stack slots, so the
      // stack of a running chunk may still hold one of them.
      Run("coroutine.wrap(function() for i = 1, 10 do local t = GameObject.Find('thing') end end)()\n"
          "kept = GameObject.Find('thing')"));
  // The ten locals are out of reach once the coroutine has ended, so after the collection only the
  // object held by kept is still registered.
  EXPECT_EQ(Eval("GameUtil.GC(), Debug.GetObjectCount()"), "nil|1");
  // The rows build on each other. Detaching unregisters the object at once, without a collection,
  // though the script still holds kept: from then on it reads as isnil, and passing it to Destroy
  // raises an error instead of reaching the object. Detaching a table or a number does nothing.
  Check({
      {"GameUtil.DetachObjectFromLuaUserdata(kept), Debug.GetObjectCount()", "nil|0"},
      {"GameObject.Destroy(kept)", "error: GetObj: obj not exist"},
      {"kept.isnil", "true"},
      {"GameUtil.DetachObjectFromLuaUserdata({}), GameUtil.DetachObjectFromLuaUserdata(5)", "nil"},
  });
}

}  // namespace
