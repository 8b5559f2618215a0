// The platform services through the script surface, on the simulated phone: ads, purchases,
// sign-in, analytics, notifications and the native command channel, and the journal of it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "host/AnalyticsEvents.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "luabind/ScriptString.h"
#include "platform/InterstitialAgent.h"
#include "platform/SystemAndHost.h"
#include "platform/TGSDKInterface.h"

namespace {

using Strings = std::vector<std::string>;
using namespace std::string_literals;

// The tests share a pattern. UsePhone describes how the simulated SDKs behave and begins a new
// journal, Run executes Lua at once, and Frames lets delayed answers arrive. Results are then read
// from Recorded(), which keeps growing through a test, from the journal of SDK calls, or from the
// captured log. The phone has to be set before the script makes the calls it should answer.
class PlatformScript : public scripttest::PlatformFixture {};

// ---- ads ----

// One ad request on a phone set up as the case says: what the requester hears, in order with
// the return of the call ("returned"), over ten frames; nothing but what came before the return
// in the first `quietFrames`.
struct AdCase {
  // Becomes the test's name through the generator below, so it must be unique and made of letters
  // and digits.
  const char* name;
  // The phone's settings as JSON. An empty text keeps the phone the fixture starts with.
  const char* phone;
  int kind;  // 1 rewarded video, 2 interstitial, 3 offerwall
  // Pasted between single quotes into the Lua source, so it must not contain a quote itself.
  const char* id;
  // At most 10, because the test runs the remaining 10 - quietFrames frames afterwards.
  int quietFrames;
  // Must contain "returned", the mark by which the test splits what was heard during the call from
  // what came later.
  Strings heard;
};

// Adds the case as a parameter while keeping PlatformScript's fixture, and gives the parameterised
// tests a suite of their own.
class PlatformAd : public PlatformScript, public testing::WithParamInterface<AdCase> {};

TEST_P(PlatformAd, RequesterHearsWhatThePhoneSays) {
  const AdCase& c = GetParam();
  if (*c.phone != '\0') UsePhone(c.phone);
  // "returned" is recorded straight after the request, so an answer listed before it was given
  // inside the call and an answer after it came in a later frame.
  Run("GameUtil.LuaIronManagerInit()\nGameUtil.LuaIronManagerAgent(" + std::to_string(c.kind) +
      ", '" + c.id + "', function(state, id) record(state, id) end)\nrecord('returned')");
  // The part up to and including "returned". For {"0|x", "returned"} that is both entries, for
  // {"returned", "7|v"} just the first. The + 1 relies on the mark being found.
  const Strings beforeReturn(c.heard.begin(),
                             std::find(c.heard.begin(), c.heard.end(), "returned") + 1);
  // With 0 quiet frames this checks the state directly after the call. With 2, it also shows that
  // an event due "after": 2 has not been delivered early.
  Frames(c.quietFrames);
  EXPECT_EQ(Recorded(), beforeReturn);
  // Brings the total to ten frames in each case. The whole list is compared, so a late second
  // answer would fail the test too.
  Frames(10 - c.quietFrames);
  EXPECT_EQ(Recorded(), c.heard);
}

// The states seen here are 0 for an ad that is not ready, 5 for a reward or credits, and 7 for a
// video closed without a reward. After a 7 the later "rewarded" event is not reported, and a
// failed offerwall show is not reported either: the request stays open until the credits give 5.
// The lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformAd,
    testing::Values(
        AdCase{"NoRewardedVideoIsNotReadyBeforeTheCallReturns", "", 1, "x", 0, {"0|x", "returned"}},
        AdCase{"ARewardedVideoClosedBeforeItsRewardReportsTheCloseOnly",
               R"({"ads": {"rewardedVideo": {"available": true, "show": [
                   {"event": "opened"}, {"event": "closed", "after": 2},
                   {"event": "rewarded", "amount": 10, "name": "gold"}]}}})",
               1, "v", 2, {"returned", "7|v"}},
        // The close after the reward finds nothing pending.
        AdCase{"ARewardIsReportedOnce", R"({"ads": {"rewardedVideo": {"available": true}}})", 1,
               "r", 0, {"returned", "5|r"}},
        AdCase{"AnEmptyIdIsNeverReported", R"({"ads": {"rewardedVideo": {"available": true}}})",
               1, "", 0, {"returned"}},
        AdCase{"AnUnknownAdKindNeverCallsBack",
               R"({"ads": {"rewardedVideo": {"available": true}}})", 9, "k", 0, {"returned"}},
        AdCase{"AnOfferwallShowFailureLeavesTheRequesterWaitingForItsCredits",
               R"({"ads": {"offerwall": {"available": true, "show": [
                   {"event": "showFailed", "code": 1, "message": "busy"},
                   {"event": "credits", "credits": 3, "totalCredits": 9}]}}})",
               3, "w", 0, {"returned", "5|w"}}),
    [](const testing::TestParamInfo<AdCase>& info) { return std::string(info.param.name); });

TEST_F(PlatformScript, InterstitialsNeedALoadAndOnlyTheLastRequesterHears) {
  // The load becomes ready one frame after it is asked for, and nothing asks for it until the C++
  // call below.
  UsePhone(R"({"ads": {"interstitial": {"load": [{"event": "ready", "after": 1}]}}})");
  Run(R"(
    GameUtil.LuaIronManagerInit()
    GameUtil.LuaIronManagerAgent(2, 'before load', function(state, id) record(state, id) end))");
  // Heard without running a frame: a request with no loaded ad is refused before the call returns.
  EXPECT_EQ(Recorded(), Strings({"0|before load"}));
  engine::GameObject* manager = engine().scenes().Find("IronManager");
  ASSERT_NE(manager, nullptr);
  // The scripts here have no call for loading an interstitial, so the test reaches the agent on
  // the IronManager object and starts the load itself.
  manager->GetComponent<platform::InterstitialAgent>()->LoadInterstitialButtonClicked();
  Frames(2);
  // One ad is loaded for two requests. The first uses it up, and the second finds none and becomes
  // the one requester that is answered.
  Run(R"(
    GameUtil.LuaIronManagerAgent(2, 'first', function(state, id) record('first', state) end)
    GameUtil.LuaIronManagerAgent(2, 'second', function(state, id) record(state, id) end))");
  Frames(10);
  const Strings heard = Recorded();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "first|5"), 0);
  // The list still holds "0|before load" from the start, so 2 means that the two later requests
  // together produced a single entry.
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard.back().rfind("0|second", 0), 0u);  // no second ad loaded: not ready
}

TEST_F(PlatformScript, AnInterstitialShowReportsSuccessToItsRequester) {
  // Without "after" the ad has no extra delay, and the two frames run after the load are enough
  // for it to be ready.
  UsePhone(R"({"ads": {"interstitial": {"load": [{"event": "ready"}]}}})");
  Run("GameUtil.LuaIronManagerInit()");
  engine().scenes().Find("IronManager")->GetComponent<platform::InterstitialAgent>()
      ->LoadInterstitialButtonClicked();
  Frames(2);
  Run("GameUtil.LuaIronManagerAgent(2, 'i', function(state, id) record(state, id) end)");
  Frames(10);
  // An exact list: showing the ad and finishing it give one report, not one for each event.
  EXPECT_EQ(Recorded(), Strings({"5|i"}));
  EXPECT_TRUE(capture.Contains("展示Interstitial广告完成"));
}

TEST_F(PlatformScript, InitialisingTwiceInitialisesTheSdkOnce) {
  Run("GameUtil.LuaIronManagerInit() GameUtil.LuaIronManagerInit()");
  Frames(2);
  const Strings calls = JournalCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ads.Init"), 1);
  // One initialisation sets three metadata entries, so a repeated one would give 6.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ads.SetMetaData"), 3);
}

// ---- purchases ----

constexpr const char* kPayRecorder = R"(
  function PayFromCSharp(code, productId, orderId, receipt)
    record(type(code), code, productId, orderId, receipt)
  end)";

TEST_F(PlatformScript, ATrailingSemicolonRegistersAnEmptyProductThirdAndASecondInitChangesNothing) {
  // Defined before SDKInit, since purchases are reported by calling this global function by name.
  Run(kPayRecorder);
  Run("GameUtil.SDKInit('gem;coin;')");
  Frames(2);
  Run("GameUtil.SDKInit('other')");
  Frames(2);
  // The journal file is read directly because JournalCalls() gives call names, and this test needs
  // the arguments. The file holds one JSON object per line.
  std::ifstream in(JournalPath());
  std::vector<nlohmann::json> inits;
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json entry = nlohmann::json::parse(line);
    if (entry["call"] == "Initialize") inits.push_back(entry["args"]["products"]);
  }
  // ASSERT, as the next line indexes the first element.
  ASSERT_EQ(inits.size(), 1u);
  // 'gem;coin;' is split at the semicolons, and the empty text after the last one counts as a
  // third product.
  EXPECT_EQ(inits[0], nlohmann::json::parse(R"(["gem", "coin", ""])"));
}

TEST_F(PlatformScript, APurchaseWhileOneIsWaitingStartsNothing) {
  // The three-frame delay keeps the first purchase open while the second is requested in the same
  // piece of script.
  UsePhone(R"({"store": {"purchases": {"gem": [{"receipt": "r1", "after": 3}]}}})");
  Run(kPayRecorder);
  Run("GameUtil.SDKInit('gem')");
  Frames(2);
  Run("GameUtil.SDKPay('gem', 'o1') GameUtil.SDKPay('gem', 'o2')");
  Frames(10);
  // The surviving entry carries o1, so the refused request did not replace the order id of the
  // waiting purchase.
  EXPECT_EQ(Recorded(), Strings({"number|0|gem|o1|r1"}));
  const Strings calls = JournalCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "store.InitiatePurchase"), 1);
}

TEST_F(PlatformScript, APurchaseLeftFromAnEarlierRunCarriesTheLastOrderIdOrNone) {
  // This purchase is delivered once the store has started, before the script has paid for
  // anything.
  UsePhone(R"({"store": {"pending": [{"product": "gem", "receipt": "old"}]}})");
  Run(kPayRecorder);
  Run("GameUtil.SDKInit('gem')");
  // These frames must come before SDKPay. Delivered later, the old purchase would carry o7 instead
  // of an empty order id.
  Frames(3);
  Run("GameUtil.SDKPay('gem', 'o7')");
  Frames(5);
  // In the first entry the order id between the bars is empty. The second purchase has no receipt
  // configured, so the simulator makes one, and the script sees it in escaped form, hence the call
  // to EscapeScriptString.
  EXPECT_EQ(Recorded(), Strings({"number|0|gem||old", "number|0|gem|o7|" +
                                     luabind::EscapeScriptString(
                                         R"({"Payload":"gem","Store":"Simulator","TransactionID":"T1"})")}));
}

TEST_F(PlatformScript, AReceiptQuoteArrivesWithOneBackslashAndACancelReportsUserCancelled) {
  // The outcomes are used in order, one per purchase: o1 gets the receipt and o2 the cancel. Once
  // the JSON is read, the receipt is {"a":1}.
  UsePhone(R"({"store": {"purchases": {"gem": [{"receipt": "{\"a\":1}"},
                                                {"outcome": "UserCancelled"}]}}})");
  Run(kPayRecorder);
  Run("GameUtil.SDKInit('gem')");
  Frames(2);
  Run("GameUtil.SDKPay('gem', 'o1')");
  // The first purchase has to finish before the second is requested, because a request made while
  // one is waiting starts nothing.
  Frames(3);
  Run("GameUtil.SDKPay('gem', 'o2')");
  Frames(3);
  // The receipt's quotes arrive with one backslash each. On a cancel the code is -1000 and the
  // reason takes the receipt's place.
  EXPECT_EQ(Recorded(),
            Strings({R"(number|0|gem|o1|{\"a\":1})", "number|-1000|gem|o2|UserCancelled"}));
}

TEST_F(PlatformScript, HostileReceiptsAndIdsReachTheScriptIntactAndRunNothing) {
  // Quotes, closing brackets and line breaks that would end a Lua string early if pasted into
  // source. It has no semicolon, because SDKInit would split the product there.
  const std::string product = R"(gem"]]..'x'..[[" )";
  const std::string order = "o\"); pwned = true --\n\\]]'";
  // The s suffix makes a std::string of the full literal. Without it the text would stop at the \0
  // and "end" would be lost.
  const std::string receipt = "r\"]] pwned = true --[[\n\\\"\0end"s;
  nlohmann::json config;
  // The outer braces make a list with one outcome, the object with "receipt" and "after".
  config["store"]["purchases"][product] = {{{"receipt", receipt}, {"after", 1}}};
  UsePhone(config.dump());
  // Stores the raw values in a table rather than recording them, so that their exact bytes,
  // including the zero byte, can be compared.
  Run(R"(
    function PayFromCSharp(code, productId, orderId, receipt)
      got = {code, productId, orderId, receipt}
    end)");
  // Passed as globals with an explicit length, so the test itself does not paste these texts into
  // Lua source.
  lua_pushlstring(L(), product.data(), product.size());
  lua_setglobal(L(), "product");
  lua_pushlstring(L(), order.data(), order.size());
  lua_setglobal(L(), "order");
  Run("GameUtil.SDKInit(product)");
  Frames(2);
  Run("GameUtil.SDKPay(product, order)");
  Frames(3);
  // Both the order id and the receipt contain an assignment to pwned. The global stays nil unless
  // one of them was run as code.
  lua_getglobal(L(), "pwned");
  EXPECT_TRUE(lua_isnil(L(), -1));
  lua_pop(L(), 1);
  // Pushes the table and one element and pops both, which leaves the stack as it was. The text is
  // copied before the pop because the pointer belongs to the Lua value. A number is converted to
  // text, so the code 0 reads as "0".
  auto field = [&](int i) {
    lua_getglobal(L(), "got");
    EXPECT_TRUE(lua_istable(L(), -1));
    lua_rawgeti(L(), -1, i);
    std::size_t length = 0;
    const char* text = lua_tolstring(L(), -1, &length);
    std::string value = text != nullptr ? std::string(text, length) : "<nil>";
    lua_pop(L(), 2);
    return value;
  };
  EXPECT_EQ(field(1), "0");
  EXPECT_EQ(field(2), product);
  EXPECT_EQ(field(3), order);
  // Product and order come back unchanged, but the receipt comes back in its escaped form.
  EXPECT_EQ(field(4), luabind::EscapeScriptString(receipt));
}

TEST_F(PlatformScript, PurchasesRefusedByTheHostReachNoScript) {
  // Three situations: gem can be bought, off is known but not available, and missing is not in the
  // store at all.
  UsePhone(R"({"store": {"products": [{"id": "gem"}, {"id": "off", "available": false}]}})");
  Run(kPayRecorder);
  // Must run before SDKInit to meet the store while it is not started.
  Run("GameUtil.SDKPay('gem', 'early')");  // not initialised
  Run("GameUtil.SDKInit('gem;off;missing')");
  Frames(2);
  Run("GameUtil.SDKPay('off', 'o') GameUtil.SDKPay('missing', 'o')");
  Frames(5);
  // PayFromCSharp is not called for a refusal. The script hears nothing, and the reasons show up
  // in the log, as the three checks below confirm.
  EXPECT_TRUE(Recorded().empty());
  EXPECT_TRUE(capture.Contains("###### Not initialized."));
  EXPECT_TRUE(capture.Contains("###### product unavailable"));
  EXPECT_TRUE(capture.Contains("###### product err"));
}

// ---- sign-in ----

TEST_F(PlatformScript, FacebookLoginWithoutAProfileGivesAnEmptyPicture) {
  // The first login has a user id but no profile, the second is cancelled. They are used in that
  // order.
  UsePhone(R"({"facebook": {"logins": [{"token": "EAAtok", "userId": "42"},
                                       {"error": "User cancelled login", "cancelled": true}]}})");
  // The brackets make an empty picture address visible as [] in the recorded text.
  Run("GameUtil.FBLogin(function(code, token, id, url) record(code, token, id, '[' .. url .. ']') end)");
  Frames(4);
  Run("GameUtil.FBLoginOut()");
  Run("GameUtil.FBLogin(function(code, token, id, url) record(code, token, id, url) end)");
  Frames(4);
  // On failure the code is 1, the message takes the token's place, and id and address are empty.
  EXPECT_EQ(Recorded(), Strings({"0|EAAtok|42|[]", "1|User cancelled login||"}));
  // The script receives the token, but it must not appear in the log.
  EXPECT_FALSE(capture.Contains("EAAtok"));
}

// A login the SDK reports before it has finished starting is no login.
TEST_F(PlatformScript, FacebookLoginFailsWhileTheSdkHasNotStarted) {
  // A successful login is configured as well, so the failure below can come only from the SDK not
  // having started.
  UsePhone(R"({"facebook": {"init": false, "logins": [{"token": "EAAtok", "userId": "42"}]}})");
  Run("GameUtil.FBLogin(function(code, token, id, url) record(code, token, id, url) end)");
  Frames(6);
  EXPECT_EQ(Recorded(), Strings({"1|the Facebook SDK has not finished starting||"}));
  EXPECT_FALSE(capture.Contains("EAAtok"));
}

TEST_F(PlatformScript, GoogleSuccessPassesTheIdAndOnlyTheLastRequesterHears) {
  // The results are used in order: the pair of requests below ends in the success, the later
  // request in the error.
  UsePhone(R"({"google": {"results": [{"Id": "g-1", "Token": "secret-id-token"},
                                      {"error": "12501"}]}})");
  // Both requests are made before a frame runs, so the second callback replaces the first while
  // the sign-in is still open.
  Run(R"(
    GameUtil.GoogleLogin('web', function(code, id, err) record('first', code, id, err) end)
    GameUtil.GoogleLogin('web', function(code, id, err) record(code, id, err) end))");
  Frames(6);
  EXPECT_EQ(Recorded(), Strings({"0|g-1|"}));
  Run("GameUtil.GoogleLogin('web', function(code, id, err) record(code, id, err) end)");
  Frames(6);
  // The list still holds the earlier success. A failure gives -1, an empty id and the SDK's error
  // text.
  EXPECT_EQ(Recorded(), Strings({"0|g-1|", "-1||12501"}));
  EXPECT_FALSE(capture.Contains("secret-id-token"));
}

TEST_F(PlatformScript, GoogleFailuresReachTheScriptAsMinusOne) {
  // The account cannot be parsed: the script gets -1 with both the id and the error text empty.
  UsePhone(R"({"google": {"results": [{"accountJson": "not json"}]}})");
  Run("GameUtil.GoogleLogin('web', function(code, id, err) record(code, id, err) end)");
  Frames(4);
  UsePhone(R"({"google": {"reachable": false}})");
  // No frame runs after this, so the answer for an unreachable service comes inside the call. The
  // script records whether there is an error text, which keeps its wording out of the test.
  Run("GameUtil.GoogleLogin('web', function(code, id, err) record(code, id, err ~= '') end)");
  EXPECT_EQ(Recorded(), Strings({"-1||", "-1||true"}));
}

TEST_F(PlatformScript, FacebookEventsGoToTheSdkOnceItIsInitialised) {
  Run("GameUtil.FBLoginEvent()");  // starts the SDK; not initialised yet: skipped
  Frames(2);
  // By now the SDK has been initialised, so these three calls reach it.
  Run("GameUtil.FBLoginEvent() GameUtil.FBPayEvent(1.99, 'p1', 'o1') "
      "GameUtil.FBPayEventCustom(2.5, 'p2', 'o2')");
  std::ifstream in(JournalPath());
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json entry = nlohmann::json::parse(line);
    // The prefix takes in both LogAppEvent and LogPurchase. It would also match
    // LogInWithReadPermissions, so a login added to this test would change the count.
    if (entry["sdk"] == "facebook" && entry["call"].get<std::string>().rfind("Log", 0) == 0)
      events.push_back(entry);
  }
  // Three and not four: the FBLoginEvent made before initialisation was dropped, not kept for
  // later.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["args"]["name"], "Login");
  EXPECT_EQ(events[1]["call"], "LogPurchase");
  EXPECT_EQ(events[1]["args"]["amount"], 1.99);
  EXPECT_EQ(events[1]["args"]["currency"], "USD");
  EXPECT_EQ(events[1]["args"]["params"], nlohmann::json({{"payId", "p1"}, {"orderId", "o1"}}));
  // FBPayEventCustom goes out as a named app event, with the product under a key of its own, where
  // FBPayEvent uses the SDK's purchase call.
  EXPECT_EQ(events[2]["args"]["name"], "fb_mobile_spent_credits");
  EXPECT_EQ(events[2]["args"]["params"]["mygame_purchased_item"], "p2");
  EXPECT_TRUE(capture.Contains("Default FBPayEvent 1.99 p1 o1"));
}

// ---- analytics, crash reporter, notifications ----

TEST_F(PlatformScript, AnalyticsStartsOnceAndEndsWhenEnabled) {
  UsePhone("{}");  // a journal without the start-up's Facebook initialisation
  // Turns on the analytics calls that this test expects in the journal.
  host::VelGlobal::IsEnabledTalkingdata = true;
  // The second OnStart comes while a session is open and must leave no entry. After OnEnd a new
  // session may start, which the third OnStart shows.
  Run(R"(
    TalkingDataInterface.OnStart('app', 'ch')
    TalkingDataInterface.OnStart('app', 'ch')
    record(TalkingDataInterface.Initialized)
    TalkingDataInterface.OnEnd()
    record(TalkingDataInterface.Initialized)
    TalkingDataInterface.OnStart('app', 'ch')
    record(TalkingDataInterface.Initialized)
    TalkingDataInterface.OnEvent('step', {'a', 'b'}))");
  EXPECT_EQ(Recorded(), Strings({"true", "false", "true"}));
  // The full journal in order: four entries for five calls, since the repeated OnStart adds none.
  EXPECT_EQ(JournalCalls(), Strings({"analytics.SessionStarted", "analytics.SessionEnded",
                                     "analytics.SessionStarted", "analytics.OnEvent"}));
}

TEST_F(PlatformScript, NotificationsCallTheJavaClassAndNothingInUwa) {
  // Makes the Unregister method fail, to show what a script sees when the native side throws.
  UsePhone(R"({"notifications": {"failMethods": ["Unregister"]}})");
  Run(R"(
    LocalPush.GetInstance():RegisterNotification(1, 'n', 't', 'c', 60, true)
    record(pcall(function() LocalPush.GetInstance():UnregisterNotification(1) end)))");
  // pcall gives false and a message. Just the start is compared, so the message may change.
  EXPECT_EQ(Recorded().at(0).rfind("false|", 0), 0u);
  // Each request creates the object, calls it and releases it. The second group shows that the
  // release happens even when the call fails.
  EXPECT_EQ(JournalCalls(), Strings({"notifications.new", "notifications.call",
                                     "notifications.release", "notifications.new",
                                     "notifications.call", "notifications.release"}));
  host::VelGlobal::IsForUWA = true;
  // Starts an empty journal, so the entries checked above do not count in the next check.
  UsePhone("{}");
  Run("LocalPush.GetInstance():RegisterNotification(1, 'n', 't', 'c', 60, false)");
  Run("SystemAndHost.GetInstance():HostCallSystem('{\"cmd\":\"NativeCommand.ChannelInit\"}')");
  // With the UWA flag set, neither the notification nor the native command leaves an entry.
  EXPECT_EQ(JournalCalls(), Strings());
}

TEST_F(PlatformScript, CrashReporterFunctionsReachTheReporter) {
  // Starts a new journal, so the exact comparison below sees the reporter's calls alone.
  UsePhone("{}");
  Run("GameUtil.BuglySetUserId('u1') GameUtil.BuglyReportException('E', 'm', 'st')");
  EXPECT_EQ(JournalCalls(), Strings({"crashReporter.SetUserId", "crashReporter.ReportException"}));
  EXPECT_TRUE(capture.Contains("Bugly 设置用户信息: u1"));
}

TEST_F(PlatformScript, TheDebugLogFieldIsReplacedPastThreeHundredCharacters) {
  // Built in C++ without a script: the rule under test is in Log and the label it writes to.
  auto object = engine::GameObject::Create(engine(), "tg");
  auto& tg = object->AddComponent<platform::TGSDKInterface>();
  auto& label = object->AddComponent<uikit::UILabel>();
  tg.logField = engine::Ref<uikit::UILabel>(&label);
  // Exactly 300 characters is still within the limit, so the next message is appended after a line
  // break: 300 + 1 + 2 = 303.
  label.text = std::string(300, 'a');
  tg.Log("m1");
  EXPECT_EQ(label.text, std::string(300, 'a') + "\nm1");
  // 303 is past the limit, so the old text is dropped and the message stands alone, without a
  // leading line break.
  tg.Log("m2");  // 303 characters now
  EXPECT_EQ(label.text, "m2");
}

TEST_F(PlatformScript, HostMilestonesAndAccountLoginsReachAnalyticsAndFacebook) {
  UsePhone("{}");
  host::VelGlobal::IsEnabledTalkingdata = true;
  // Starts the Facebook SDK. Without this and the two frames that follow, the login event would
  // come before initialisation and be skipped.
  platform::FBManager::Instance();  // as at start-up
  Frames(2);
  host::AnalyticsEvents::StartSession("app", "channel");
  host::AnalyticsEvents::ReportInstallStep("进入启动场景");
  host::AnalyticsEvents::AccountLoggedIn();
  host::AnalyticsEvents::EndSession();
  std::ifstream in(JournalPath());
  Strings seen;
  for (std::string line; std::getline(in, line);) {
    // Keeps the analytics entries and Facebook's app events, and leaves out the SDK's start-up
    // calls, which are not the subject here.
    const nlohmann::json entry = nlohmann::json::parse(line);
    if (entry["sdk"] == "analytics" || entry["call"] == "LogAppEvent")
      seen.push_back(entry["call"].get<std::string>() + " " + entry["args"].dump());
  }
  // The arguments are compared as text. The JSON library writes object members in alphabetical
  // order, so the expected order does not depend on how the host filled them in.
  EXPECT_EQ(seen, Strings({R"(SessionStarted {"appId":"app","channelId":"channel"})",
                           R"(OnEvent {"actionId":"安装激活转化","keyValueList":["进入启动场景"]})",
                           R"(LogAppEvent {"name":"Login","params":{},"value":null})",
                           "SessionEnded {}"}));
}

// ---- native command channel ----

TEST_F(PlatformScript, LocalCommandsAnswerAtOnceInMemberOrder) {
  // VerifyPhoneCode stores the number 123, and ChannelLogin answers with it although its own
  // params are empty, so the order of these commands matters. ChannelLogin gives two answers and
  // the unknown command none.
  Run(R"(
    local host = SystemAndHost.GetInstance()
    host:RegCallBackFunc(function(msg) record(msg) end)
    host:HandleCmdProcess('{"cmd":"NativeCommand.VerifyPhoneCode","params":{"phoneNumber":"123"}}')
    host:HandleCmdProcess('{"cmd":"NativeCommand.ChannelLogin","params":{}}')
    host:HandleCmdProcess('{"cmd":"NativeCommand.PayQueryGoods"}')
    host:HandleCmdProcess('{"cmd":"NativeCommand.Unknown"}')
    record('returned'))");
  // Compared as text, so the space after a comma and the order of the members count. All four
  // answers stand before "returned", which shows that they were given inside the calls.
  EXPECT_EQ(Recorded(),
            Strings({R"({"cmd":"NativeCommand.VerifyPhoneCode", "content":{"status":"true", "phone":"123"}})",
                     R"({"cmd":"NativeCommand.ChannelLogin", "content":{"status":"true", "phone":"123"}})",
                     R"({"cmd":"NativeCommand.ChannelLogin", "content":{"status":"1", "tick":"100000"}})",
                     R"({"cmd":"NativeCommand.PayQueryGoods", "content":{"status":"2"}})",
                     "returned"}));
}

TEST_F(PlatformScript, NativeRepliesArriveInLaterFrames) {
  // The first reply waits two frames and has content to be wrapped with the command's name. The
  // second is plain text to be passed on as it is.
  UsePhone(R"({"native": {"replies": {"NativeCommand.ChannelInit": [
      {"after": 2, "content": {"status": "1"}}, {"text": "not json"}]}}})");
  Run(R"(
    local host = SystemAndHost.GetInstance()
    host:RegCallBackFunc(function(msg) record(msg) end)
    host:HostCallSystem('{"cmd":"NativeCommand.ChannelInit","params":{}}'))");
  // One frame is too early for the first reply, and the second must not overtake it.
  Frame();
  EXPECT_TRUE(Recorded().empty());
  Frames(3);
  EXPECT_EQ(Recorded(),
            Strings({R"({"cmd":"NativeCommand.ChannelInit","content":{"status":"1"}})", "not json"}));
}

TEST_F(PlatformScript, ACommandNestedTooDeeplyIsRefusedBeforeThePhoneReadsIt) {
  UsePhone("{}");
  // The nesting is built in Lua with string.rep: 100000 levels, far past the limit of 256.
  Run(R"(
    local host = SystemAndHost.GetInstance()
    host:HostCallSystem('{"cmd":"x","params":' .. string.rep('[', 100000) ..
                        string.rep(']', 100000) .. '}'))");
  // The byte position that follows is left out of the comparison.
  EXPECT_TRUE(capture.Contains("HostCallSystem refused: nested deeper than 256 levels at byte"));
  // No entry in the journal: the command was refused before the native call was made.
  EXPECT_EQ(JournalCalls(), Strings());
}

TEST_F(PlatformScript, AFailingActivityIsLoggedAndTheDeviceIdStays) {
  // Makes the native call fail. The script goes on afterwards, so the failure is logged and not
  // raised as a Lua error.
  UsePhone(R"({"native": {"fail": true}})");
  Run(R"(
    local host = SystemAndHost.GetInstance()
    host:HostCallSystem('{"cmd":"x"}')
    first = host:RequestUUID()
    record(first == host:RequestUUID(), #first))");
  EXPECT_TRUE(capture.Contains("HostCallSystem failed: "));
  // 36 is the length of a UUID in text form: 32 hex digits and 4 hyphens.
  EXPECT_EQ(Recorded(), Strings({"true|36"}));
  // The id is kept under this preference key. With the key gone, the next request makes a new one.
  engine().preferences().DeleteKey(platform::SystemAndHost::kDeviceIdKey);
  Run("record(SystemAndHost.GetInstance():RequestUUID() ~= first)");
  EXPECT_EQ(Recorded().back(), "true");
}

// ---- the journal ----

TEST_F(PlatformScript, TheJournalOfAScriptedRunListsTheCallsInOrderWithoutTokens) {
  // Plants a recognisable token or receipt in each service, so that the search at the end has
  // something to find if one leaks into the journal.
  UsePhone(R"({"ads": {"rewardedVideo": {"available": true, "show": [{"event": "rewarded"}]}},
               "facebook": {"logins": [{"token": "EAAjournal", "userId": "7"}]},
               "google": {"results": [{"Id": "g", "Token": "goog-token"}]},
               "store": {"purchases": {"gem": [{"receipt": "receipt-with-purchaseToken"}]}}})");
  Run(kPayRecorder);
  // The store is initialised in a piece of script of its own, with two frames after it, because a
  // purchase made before the store is ready would be refused.
  Run(R"(
    GameUtil.LuaIronManagerInit()
    GameUtil.LuaIronManagerAgent(1, 'a', function() end)
    GameUtil.SDKInit('gem'))");
  Frames(2);
  Run(R"(
    GameUtil.SDKPay('gem', 'o1')
    GameUtil.FBLogin(function() end)
    GameUtil.GoogleLogin('web-client', function() end))");
  Frames(5);
  const Strings calls = JournalCalls();
  // The position of the first such call, or calls.size() if there is none.
  auto at = [&](const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
  };
  // Presence is checked first. A missing call has the position calls.size(), so the order checks
  // below could pass even though the later call never happened.
  for (const char* call : {"ads.Init", "ads.ShowRewardedVideo", "store.Initialize",
                           "store.InitiatePurchase", "facebook.LogInWithReadPermissions",
                           "google.SignIn", "store.purchaseCompleted"})
    EXPECT_LT(at(call), static_cast<long>(calls.size())) << call;
  // The order is checked within one service at a time. How the services mix with each other is
  // left open.
  EXPECT_LT(at("ads.Init"), at("ads.ShowRewardedVideo"));
  EXPECT_LT(at("store.Initialize"), at("store.InitiatePurchase"));
  EXPECT_LT(at("store.InitiatePurchase"), at("store.purchaseCompleted"));
  const std::string text = JournalText();
  // "purchaseToken" is part of the receipt given above, so this also checks that the receipt is
  // not written out. The ad service's app key must stay out of the journal as well.
  for (const char* secret :
       {"EAAjournal", "goog-token", "purchaseToken", host::VelGlobal::IronAppKey.c_str()})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

}  // namespace
