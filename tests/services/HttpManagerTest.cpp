/*
 * Checks which requests HttpManager sends and what its handlers hear for each kind of answer. A
 * loopback peer picks its answer by path and keeps every request; a test sends through the
 * manager, runs engine frames until the handler fires, then takes the recorded request apart and
 * computes its signature again with a separate MD5. The fixture points the service addresses at
 * the peer, with a different path prefix for each user centre, so a recorded path also tells which
 * address was chosen.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "HttpPeer.h"
#include "LogCapture.h"
#include "Md5.h"
#include "SessionRecorder.h"
#include "TempFolder.h"
#include "engine/prefs/Preferences.h"
#include "host/VelGlobal.h"
#include "services/HttpManager.h"

namespace {

using namespace std::chrono_literals;
using services::HttpManager;
using testsupport::HttpPeer;

// The query of a request line's path as key -> value, and the keys in order.
struct Query {
  // Kept beside the map because the map sorts its keys, and the tests also check the order in
  // which parameters were sent.
  std::vector<std::string> keys;
  std::map<std::string, std::string> values;
  std::string path;
};
// Values stay as they were sent, with no unescaping, since the signature is compared over them. As
// an example, "/login?a=1&b=2" gives the path "/login", the keys a and b, and the values 1 and 2.
// Every pair is expected to hold an equals sign.
Query QueryOf(const std::string& request) {
  Query q;
  const std::string target = HttpPeer::PathOf(request);
  const std::size_t mark = target.find('?');
  q.path = target.substr(0, mark);
  std::string rest = mark == std::string::npos ? "" : target.substr(mark + 1);
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string pair = rest.substr(0, amp);
    const std::size_t eq = pair.find('=');
    q.keys.push_back(pair.substr(0, eq));
    q.values[pair.substr(0, eq)] = pair.substr(eq + 1);
    rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
  }
  return q;
}

// The manager pointed at a peer on loopback for both services; the answer by path.
class HttpManagerTest : public testsupport::EngineFixture {
 protected:
  HttpManagerTest() {
    engine().application().SetPersistentDataPath(folder_.str());
    HttpManager& m = manager();
    // The peer's address ends in a slash, which is cut off because the request paths bring their
    // own: the login then arrives as "/login", the very text Answer compares with.
    m.SDK_URL = peer_.Url().substr(0, peer_.Url().size() - 1);
    m.Test_UC_URL = m.SDK_URL + "/test";
    m.UC_URL = m.SDK_URL + "/release";
    // This is process-wide state that one of the tests turns on, so it is set again for each test.
    host::VelGlobal::IsUseSDK = false;
  }
  // The engine belongs to the base class and would otherwise outlive the members below. Ending it
  // here, before they are destroyed, means that no request is left running against a peer, folder
  // or log that is gone.
  ~HttpManagerTest() override { engine_.reset(); }
  HttpManager& manager() { return HttpManager::GetInstance(engine()); }

  // Static because Answer has no object to read it from. A test sets it before it sends, as the
  // peer reads it when the request arrives.
  static std::string reply_;
  static HttpPeer::Answer Answer(const std::string& request) {
    const std::string path = QueryOf(request).path;
    if (path == "/test/bad") return {HttpPeer::Response(502, "bad gateway")};
    return {HttpPeer::Response(200, path == "/login" ? reply_ : "uc answer")};
  }

  testsupport::TempFolder folder_{"httpmanager"};
  HttpPeer peer_{&HttpManagerTest::Answer};
  testsupport::LogCapture log_;
};
std::string HttpManagerTest::reply_;

TEST_F(HttpManagerTest, SignaturesCoverTheSortedParametersAndEndWithTheKey) {
  // RFC 1321's vectors, for the host's helper and for the tests' reference alike.
  for (const auto& [text, md5] : {std::pair{"", "d41d8cd98f00b204e9800998ecf8427e"},
                                  std::pair{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                                  std::pair{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"}}) {
    EXPECT_EQ(HttpManager::MD5(text), md5);
    EXPECT_EQ(testsupport::Md5Hex(std::string_view(text)), md5);
  }
  const HttpManager::Params params = {
      {"uid", "7"}, {"idLogin", "0"}, {"channel", "c"}, {"timestamp", "5"}, {"lang", "10"}};
  EXPECT_EQ(HttpManager::SortNetData(params),
            (std::vector<std::string>{"channel", "idLogin", "lang", "timestamp", "uid"}));
  // printf 'channel=cidLogin=0lang=10timestamp=5uid=7KEY' | md5sum
  EXPECT_EQ(HttpManager::GetPacketSign(params, "KEY"), "829b79f94d1985bd77fa87c1154dbe0a");
  // The query keeps the caller's order; only the signed text is sorted.
  EXPECT_EQ(HttpManager::TranslateData(params), "?uid=7&idLogin=0&channel=c&timestamp=5&lang=10");
  EXPECT_EQ(HttpManager::TranslateData({}), "");
  // Any text reaches the service as given: what would end the value or the URL is escaped.
  EXPECT_EQ(HttpManager::TranslateData({{"uid", "ada lovelace&x=1+é"}, {"idLogin", "0"}}),
            "?uid=ada%20lovelace%26x%3D1%2B%C3%A9&idLogin=0");
  // Letters are compared without regard to case first, and then the small one goes before its
  // capital. Plain byte order would put A in front of a.
  EXPECT_EQ(HttpManager::SortNetData({{"b", ""}, {"A", ""}, {"a", ""}}),
            (std::vector<std::string>{"a", "A", "b"}));
}

TEST_F(HttpManagerTest, DeviceLoginQueryAndResults) {
  struct Case {
    const char* reply;
    int code;
    // Tells the kinds of failure apart, as code is -1 for both: a refusal carries the service's
    // own result, such as 7, and an answer that can't be read carries 999.
    int bindState;
    std::string token;
  } cases[] = {
      {R"({"info": {"result": 0}, "data": {"token": "Zq9-token"}})", 0, 0, "Zq9-token"},
      {R"({"info": {"result": 0}})", 0, 0, ""},
      {R"({"info": {"result": 7}})", -1, 7, "resultCode"},
      {"<html>", -1, 999, "json resolve faild"},
      // Numbers written as text and text written as numbers read as meant.
      {R"({"info": {"result": "7"}})", -1, 7, "resultCode"},
      {R"({"info": {"result": "0"}, "data": {"token": 4021}})", 0, 0, "4021"},
      {R"({"info": {"result": 0.0}, "data": {"token": "t"}})", 0, 0, "t"},
      // A result that is there but reads as no number is no answer to accept.
      {R"({"info": {"result": "refused"}})", -1, 999, "json resolve faild"},
      {R"({"info": {"result": true}})", -1, 999, "json resolve faild"},
      {R"({"info": {"result": null}})", -1, 999, "json resolve faild"},
      {R"({"info": {"result": 0.5}})", -1, 999, "json resolve faild"},
      {R"({"info": {"result": 0}, "data": {"token": ["t"]}})", -1, 999, "json resolve faild"},
  };
  testsupport::SessionRecorder sessions;
  for (const Case& c : cases) {
    reply_ = c.reply;
    // The peer keeps the requests of all earlier cases, so the count before sending is the index
    // of this case's request.
    const std::size_t before = peer_.Requests().size();
    std::vector<std::tuple<int, int, std::string>> results;
    manager().HttpSDKLogin([&](int code, int bind, const std::string& token) {
      results.emplace_back(code, bind, token);
    });
    ASSERT_TRUE(FramesUntil([&] { return !results.empty(); })) << c.reply;
    // A few frames more, so that a handler called twice for one request is noticed by the size
    // check.
    Frames(3);
    ASSERT_EQ(results.size(), 1u) << c.reply;
    EXPECT_EQ(results[0], std::make_tuple(c.code, c.bindState, c.token)) << c.reply;
    const Query q = QueryOf(peer_.Requests()[before]);
    EXPECT_EQ(q.path, "/login");
    EXPECT_EQ(q.keys, (std::vector<std::string>{"user_sign", "version", "channel", "timestamp",
                                                "lang", "sig"}));
    EXPECT_EQ(q.values.at("user_sign"),
              testsupport::Md5Hex(engine().application().deviceUniqueIdentifier()));
    // The signature: every other parameter as key=value in key order, then the secret.
    const std::string signedText =
        "channel=" + q.values.at("channel") + "lang=" + q.values.at("lang") +
        "timestamp=" + q.values.at("timestamp") + "user_sign=" + q.values.at("user_sign") +
        "version=" + q.values.at("version") + manager().SDK_Secret;
    EXPECT_EQ(q.values.at("sig"), testsupport::Md5Hex(signedText));
    EXPECT_EQ(manager().ext, 1);
  }
  // Each accepted login, and only those, reaches the analytics as an account login.
  EXPECT_EQ(sessions.seen(), (std::vector<std::string>{"login", "login", "login", "login"}));
  // Secrets and tokens stay out of the log.
  for (const auto& line : log_.Lines()) {
    EXPECT_EQ(line.message.find(manager().SDK_Secret), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find("Zq9-token"), std::string::npos) << line.message;
  }
}

TEST_F(HttpManagerTest, StoredSignsChooseTheParameter) {
  reply_ = R"({"info": {"result": 0}, "data": {"token": "t"}})";
  struct Case {
    int bound;
    const char* google;
    const char* facebook;
    const char* apple;
    const char* key;
    int tag;
  } cases[] = {
      {1, "", "", "", "user_sign", 1},    {1, "g", "f", "", "gg_sign", 3},
      {1, "", "f", "a", "fb_sign", 2},    {1, "", "", "a", "ap_sign", 4},
      {0, "g", "f", "a", "user_sign", 1},
  };
  // A stored sign counts only when LM_ISBIND is 1, and then the order is gg_sign, fb_sign,
  // ap_sign: with g and f both set, gg_sign is sent. With none stored, or with 0, the request
  // falls back to user_sign. Each row writes all four preferences, so nothing carries over from
  // the row before.
  for (const Case& c : cases) {
    engine::Preferences& prefs = engine().preferences();
    prefs.SetInt("LM_ISBIND", c.bound);
    prefs.SetString("gg_sign", c.google);
    prefs.SetString("fb_sign", c.facebook);
    prefs.SetString("ap_sign", c.apple);
    const std::size_t before = peer_.Requests().size();
    bool done = false;
    manager().HttpSDKLogin([&](int, int, const std::string&) { done = true; });
    ASSERT_TRUE(FramesUntil([&] { return done; }));
    EXPECT_EQ(QueryOf(peer_.Requests()[before]).keys.front(), c.key) << c.key;
    EXPECT_EQ(manager().ext, c.tag) << c.key;
  }
}

TEST_F(HttpManagerTest, UserCentreRequestsKeepTheCallersValuesAndTheirOwnSlot) {
  std::vector<std::string> sdk;
  std::vector<std::string> uc;
  // The caller's timestamp has to go out unchanged. The manager adds only what is not given, here
  // channel and lang, and puts sig last.
  manager().SendToUC("/bad", {{"uid", "u"}, {"timestamp", "42"}},
                     [&](int code, const std::string& content, int) {
                       uc.push_back(std::to_string(code) + " " + content);
                     });
  ASSERT_TRUE(FramesUntil([&] { return !uc.empty(); }));
  // An HTTP error status reaches the handler as code -1 with the status in the text, while a
  // success below carries the status 200 itself.
  EXPECT_EQ(uc, std::vector<std::string>{"-1 HTTP error 502"});
  EXPECT_TRUE(sdk.empty());
  const Query q = QueryOf(peer_.Requests().back());
  EXPECT_EQ(q.path, "/test/bad");  // the test user centre without the SDK
  EXPECT_EQ(q.keys, (std::vector<std::string>{"uid", "timestamp", "channel", "lang", "sig"}));
  EXPECT_EQ(q.values.at("timestamp"), "42");
  EXPECT_EQ(q.values.at("channel"), manager().Test_UC_Channel);
  EXPECT_EQ(q.values.at("sig"),
            testsupport::Md5Hex("channel=" + manager().Test_UC_Channel + "lang=" +
                                q.values.at("lang") + "timestamp=42uid=u" +
                                manager().Test_UC_Secret));

  // A second send before the first answer replaces the handler; the later answer is dropped.
  host::VelGlobal::IsUseSDK = true;
  uc.clear();
  int first = 0;
  manager().SendToUC("/loginen2", {{"uid", "u"}}, [&](int, const std::string&, int) { ++first; });
  manager().SendToUC("/loginen2", {{"uid", "u"}}, [&](int code, const std::string& content, int) {
    uc.push_back(std::to_string(code) + " " + content);
  });
  ASSERT_TRUE(FramesUntil([&] { return !uc.empty(); }));
  // Gives the answer to the replaced send time to arrive, so that the checks below would see it if
  // it were still delivered.
  Frames(20);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(uc, std::vector<std::string>{"200 uc answer"});
  EXPECT_EQ(QueryOf(peer_.Requests().back()).path, "/release/loginen2");
}

// A request that cannot be sent says why in the log, and its handler hears the reason.
TEST_F(HttpManagerTest, ARequestThatCannotBeSentLogsWhy) {
  manager().Test_UC_URL = "gopher://127.0.0.1";
  std::vector<std::string> uc;
  manager().SendToUC("/login", {{"uid", "u"}}, [&](int code, const std::string& content, int) {
    uc.push_back(std::to_string(code) + " " + content);
  });
  ASSERT_TRUE(FramesUntil([&] { return !uc.empty(); }));
  ASSERT_EQ(uc.size(), 1u);
  // Cuts off the code and the space, the three characters of "-1 ", and leaves the reason, which
  // the single warning in the log has to repeat word for word.
  const std::string reason = uc[0].substr(3);
  EXPECT_EQ(uc[0].substr(0, 3), "-1 ");
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(log_.Messages(engine::LogType::Warning),
            std::vector<std::string>{"###### Send :" + reason});
}

}  // namespace
