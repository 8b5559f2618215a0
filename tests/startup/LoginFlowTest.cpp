/*
 * Drives the game's start from the update scene through the login to the main scene, with a
 * loopback peer as the login services and a file tree as the content server. An accepted answer
 * supplies the user group, the group picks the content folder, and only then can the update finish
 * and MainGame load. The tests set the answer texts first, load the scene, work the screen with
 * injected touches and keys, and run frames until a scene, a message box or a log line appears.
 * Settings live in VelGlobal's static members, so the fixture sets the ones it needs before each
 * test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "HttpPeer.h"
#include "LogCapture.h"
#include "TempFolder.h"
#include "data/VelLocalization.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "host/VelGlobal.h"
#include "resources/PackBuilder.h"
#include "resources/ResourcesComponents.h"
#include "resources/ResourcesManager.h"
#include "resources/UIMessageBox.h"
#include "services/HttpManager.h"
#include "services/ServiceComponents.h"
#include "startup/StartupComponents.h"
#include "startup/UILogin.h"
#include "uikit/UICamera.h"
#include "uikit/UIKitComponents.h"
#include "SessionRecorder.h"
#include "startup/Default.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using host::VelGlobal;
using testsupport::HttpPeer;

// The stream is a temporary that closes at the end of its statement, so the whole text is in the
// file when the function returns.
void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The update scene on the account-text path: a user centre on loopback answering "/login" with
// `ucAnswer`, and the content server a file:// tree whose packs sit in the folder of user group 7
// only, so the update can only succeed with the group the login hands over.
class LoginFlowTest : public testsupport::EngineFixture {
 protected:
  LoginFlowTest() {
    // The component types are registered before any scene is loaded, because scenes name their
    // components by type, as the SDK test's JSON shows.
    uikit::RegisterComponents(engine().registry());
    services::RegisterServiceComponents(engine().registry());
    resources::RegisterResourcesComponents(engine().registry());
    startup::RegisterStartupComponents(engine().registry());
    VelGlobal::persistentDataPath = (folder_.path() / "persistent").string();
    VelGlobal::streamingAssetsPath = (folder_.path() / "packaged").string();
    VelGlobal::platformName = "Android";
    VelGlobal::Version = "1.0";
    VelGlobal::UserGroup = "0";
    VelGlobal::IsResetAccount = false;
    fs::create_directories(VelGlobal::persistentDataPath);
    fs::create_directories(VelGlobal::streamingAssetsPath);
    engine().application().SetPersistentDataPath(VelGlobal::persistentDataPath);
    engine().application().SetStreamingAssetsPath(VelGlobal::streamingAssetsPath);

    const fs::path project = folder_.path() / "project";
    WriteText(project / "Lua/preload.lua", "return function() return true end");
    resources::PackBuilder::Options options;
    options.project = project;
    // The folder is made up of the version, user group and platform set in VelGlobal. The group
    // there starts as "0", for which no folder exists, so an update that kept the starting group
    // would find nothing.
    options.output = folder_.path() / "content/version1.0/7/Android";
    options.platform = "Android";
    // The packs are built with the secret that VelGlobal hands out, so that the builder and the
    // running game agree on the key.
    options.key = VelGlobal::AssetBundlesSecret();
    EXPECT_TRUE(resources::PackBuilder::Build(options).ok());
    WriteText(options.output / VelGlobal::UpdateFileName, R"({"maintenance": {"status": false}})");
    VelGlobal::m_baseDownloadResourceURL = "file://" + (folder_.path() / "content").string() + "/";

    services::HttpManager& http = services::HttpManager::GetInstance(engine());
    http.Test_UC_URL = peer_.Url().substr(0, peer_.Url().size() - 1);
    // All the services share one address here, so Answer has to tell them apart by path and by the
    // SDK flag.
    http.UC_URL = http.Test_UC_URL;
    http.SDK_URL = http.Test_UC_URL;
    // Stands for the account typed at an earlier launch; the login screen shows it when it opens.
    engine().preferences().SetString(startup::UILogin::kAccountKey, "ada");
  }
  // Every task and transfer ends before the settings go back (ResetProcessState.cpp).
  ~LoginFlowTest() override { engine_.reset(); }

  // Sent as the body with status 200, except for the word "fail", which stands for a server error
  // and makes the peer answer 500. It may change between two requests, which is how a retry gets a
  // different answer.
  static inline std::string ucAnswer;
  static inline std::string sdkAnswer;
  static HttpPeer::Answer Answer(const std::string& request) {
    // The path "/login" has two meanings. With the SDK it is the device login, and the user centre
    // is asked through "/loginen2"; without it, "/login" is the user centre itself. The flag
    // therefore decides which text is sent back.
    if (HttpPeer::PathOf(request).rfind("/login?", 0) == 0 && VelGlobal::IsUseSDK)
      return {HttpPeer::Response(200, sdkAnswer)};
    if (ucAnswer == "fail") return {HttpPeer::Response(500, "down")};
    return {HttpPeer::Response(200, ucAnswer)};
  }

  // Gives the first login screen under any scene root, or null while there is none, so tests poll
  // it after loading a scene. It is searched for anew on each call instead of being kept across
  // frames.
  startup::UILogin* Login() {
    startup::UILogin* found = nullptr;
    engine().scenes().ForEachRoot([&](engine::GameObject& root) {
      if (found == nullptr) found = root.GetComponentInChildren<startup::UILogin>(true);
    });
    return found;
  }
  resources::UIMessageBox* Box() {
    resources::UIMessageBox* found = nullptr;
    engine().scenes().ForEachRoot([&](engine::GameObject& root) {
      if (found == nullptr) found = root.GetComponentInChildren<resources::UIMessageBox>(false);
    });
    return found;
  }
  // A finger tap on the object, through the UI camera: down in one frame, up in the next.
  void Tap(engine::GameObject& object) {
    const std::vector<uikit::UICamera*> cameras = uikit::UICamera::list(engine());
    // A failed ASSERT leaves only this function, not the test that called it, so the test goes on
    // without the tap having happened.
    ASSERT_FALSE(cameras.empty());
    const engine::Vector3 at =
        cameras.front()->cachedCamera()->WorldToScreenPoint(object.transform().position());
    engine::InputEvent e{.type = engine::InputEventType::TouchBegin,
                         .position = engine::Vector2(at.x, at.y)};
    input().Inject(e);
    Frame();
    e.type = engine::InputEventType::TouchEnd;
    input().Inject(e);
    Frame();
  }
  // The path is relative to the root of the login screen and has to name an existing part, as the
  // result of Find is used at once.
  engine::GameObject& Part(const char* path) {
    return Login()->UI_Root_Obj()->transform().Find(path)->gameObject();
  }
  void Press(const char* button) { Tap(Part(button)); }
  // Needs a box on screen, so a test first waits until Box() is not null.
  void PressRetry() { Tap(Box()->transform().Find("btn_yes")->gameObject()); }
  // Selects the account input with a tap, erases what it shows and types `text`.
  void Type(const std::string& text) {
    Tap(Part("input"));
    // The length is read once, before the first key: "ada" gives three Backspaces, each pressed in
    // one frame and released in the next. It counts bytes, which equals the number of characters
    // for the plain ASCII names used here.
    for (std::size_t n = Login()->InputText().size(); n > 0; --n) {
      input().Inject({.type = engine::InputEventType::KeyDown, .key = engine::KeyCode::Backspace});
      Frame();
      input().Inject({.type = engine::InputEventType::KeyUp, .key = engine::KeyCode::Backspace});
      Frame();
    }
    input().Inject({.type = engine::InputEventType::Text, .text = text});
    Frame();
  }
  std::string Scene() { return engine().scenes().activeScene().name(); }

  testsupport::TempFolder folder_{"login"};
  HttpPeer peer_{&LoginFlowTest::Answer};
  testsupport::LogCapture log_;
};

TEST_F(LoginFlowTest, AnAcceptedLoginRunsTheUpdateForItsUserGroupAndLoadsTheMainScene) {
  ucAnswer = R"({"info": {"result": 0}, "data": {"token": "uc-token", "userGroup": "7"}})";
  ASSERT_TRUE(engine().scenes().LoadSceneNow("UpdateGame"));
  ASSERT_TRUE(FramesUntil([&] { return Login() != nullptr; }));
  Frame();
  EXPECT_EQ(VelGlobal::mLoginIP, "127.0.0.1");
  EXPECT_EQ(VelGlobal::mLoginPort, 9000);
  EXPECT_EQ(Login()->m_Input()->text, "ada");  // the account typed at the previous launch
  Type("bob");
  EXPECT_EQ(Login()->InputText(), "bob");
  // Typing alone sends nothing; the first request has to wait for a button.
  EXPECT_TRUE(peer_.Requests().empty());
  // This button does two things: it sets the reset flag and also sends the login, since the scene
  // goes on to MainGame with no other press.
  Press("btn_clear");
  EXPECT_TRUE(VelGlobal::IsResetAccount);
  ASSERT_TRUE(FramesUntil([&] { return Scene() == "MainGame"; })) << Scene();
  EXPECT_EQ(VelGlobal::UCToken, "uc-token");
  EXPECT_EQ(VelGlobal::UserGroup, "7");
  EXPECT_EQ(engine().preferences().GetString(startup::UILogin::kAccountKey), "bob");
  ASSERT_EQ(peer_.Requests().size(), 1u);
  EXPECT_EQ(HttpPeer::PathOf(peer_.Requests()[0]).rfind("/login?uid=bob&idLogin=0&channel=", 0),
            0u);
  EXPECT_EQ(resources::ResourcesManager::m_LoadResourcesMode, host::ResourceMode::Internet);
}

TEST_F(LoginFlowTest, ARefusalShowsNothingAndAFailureOffersARetry) {
  ucAnswer = R"({"info": {"result": 5}})";
  ASSERT_TRUE(engine().scenes().LoadSceneNow("UpdateGame"));
  ASSERT_TRUE(FramesUntil([&] { return Login() != nullptr; }));
  Press("btn_login");
  // A refusal changes nothing on the screen, so the log line is the only sign that the answer has
  // been handled. The five frames after it give a box that should not come the time to appear.
  ASSERT_TRUE(FramesUntil([&] { return log_.Contains("5 <<< resultCode"); }));
  Frames(5);
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(Scene(), "UpdateGame");
  EXPECT_TRUE(Login()->UI_Root_Obj()->activeSelf());  // the screen stays as it was

  ucAnswer = "<html>maintenance</html>";  // not an answer: nothing accepted either
  Press("btn_login");
  ASSERT_TRUE(FramesUntil([&] { return log_.Contains("is not a JSON object"); }));
  Frames(5);
  EXPECT_EQ(Scene(), "UpdateGame");
  EXPECT_EQ(VelGlobal::UserGroup, "0");

  ucAnswer = "fail";
  Press("btn_login");
  ASSERT_TRUE(FramesUntil([&] { return Box() != nullptr; }));
  // The 500 from the peer arrives as code -1, and that is the number shown.
  EXPECT_EQ(Box()->mlabelMessage()->text, "login error:-1");
  EXPECT_EQ(Box()->mlabelBtnYes()->text,
            data::VelLocalization::GetInstance(engine()).Format("重试"));
  ucAnswer = R"({"info": {"result": 0}, "data": {"token": "t", "userGroup": "7"}})";
  PressRetry();  // sends the same account again
  ASSERT_TRUE(FramesUntil([&] { return Scene() == "MainGame"; })) << Scene();
  // One request for each press: the refusal, the HTML page, the server error and the retry.
  EXPECT_EQ(peer_.Requests().size(), 4u);
}

// An account name with a space (or any other text) is sent escaped and arrives as typed.
TEST_F(LoginFlowTest, AnAccountNameWithASpaceLogsIn) {
  ucAnswer = R"({"info": {"result": 0}, "data": {"token": "t", "userGroup": "7"}})";
  ASSERT_TRUE(engine().scenes().LoadSceneNow("UpdateGame"));
  ASSERT_TRUE(FramesUntil([&] { return Login() != nullptr; }));
  Frame();
  Type("ada lovelace");
  Press("btn_login");
  ASSERT_TRUE(FramesUntil([&] { return Scene() == "MainGame"; })) << Scene();
  ASSERT_EQ(peer_.Requests().size(), 1u);
  EXPECT_EQ(HttpPeer::PathOf(peer_.Requests()[0]).rfind("/login?uid=ada%20lovelace&idLogin=0&", 0),
            0u);
  // The escaping belongs to the request only; the stored name keeps its space.
  EXPECT_EQ(engine().preferences().GetString(startup::UILogin::kAccountKey), "ada lovelace");
}

// The answer is read by meaning, not by JSON type: a result written as text still refuses, a
// group written as a number still picks the content folder; a member that is there but reads as
// neither is no answer to accept.
TEST_F(LoginFlowTest, AnswersReadNumbersWrittenAsTextAndTextWrittenAsNumbers) {
  ASSERT_TRUE(engine().scenes().LoadSceneNow("UpdateGame"));
  ASSERT_TRUE(FramesUntil([&] { return Login() != nullptr; }));
  // One screen serves all the rounds, since a refusal leaves it in place. The second and third
  // results can't be read as a number, "0x0" included, and the last answer has a good result but
  // an object where the group should be.
  for (const char* refused : {
           R"({"info": {"result": "1"}, "data": {"token": "t", "userGroup": "7"}})",
           R"({"info": {"result": true}, "data": {"token": "t", "userGroup": "7"}})",
           R"({"info": {"result": "0x0"}, "data": {"token": "t", "userGroup": "7"}})",
           R"({"info": {"result": 0}, "data": {"token": "t", "userGroup": {"id": 7}}})",
       }) {
    SCOPED_TRACE(refused);
    ucAnswer = refused;
    // Every round waits for the same log text, so without clearing, the line from the round before
    // would end the wait before the new answer is there.
    log_.Clear();
    Press("btn_login");
    ASSERT_TRUE(FramesUntil([&] { return log_.Contains(" OnUCLogin==="); }));
    Frames(5);
    EXPECT_EQ(Scene(), "UpdateGame");
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(Login()->UI_Root_Obj()->activeSelf());
    EXPECT_EQ(VelGlobal::UserGroup, "0");
  }
  ucAnswer = R"({"info": {"result": "0"}, "data": {"token": 4021, "userGroup": 7}})";
  Press("btn_login");
  ASSERT_TRUE(FramesUntil([&] { return Scene() == "MainGame"; })) << Scene();
  EXPECT_EQ(VelGlobal::UserGroup, "7");
  EXPECT_EQ(VelGlobal::UCToken, "4021");
}

TEST_F(LoginFlowTest, TheSdkPathSignsInSilentlyAndRetriesARefusedAccountLogin) {
  sdkAnswer = R"({"info": {"result": 3}})";
  ucAnswer = R"({"info": {"result": 0}, "data": {"token": "t", "userGroup": "7"}})";
  const auto scene = nlohmann::json::parse(R"({"objects": [{"name": "UpdateGame",
      "components": [{"type": "UpdateGameResources", "fields": {"m_ResourcesMode": 1,
                                                               "UseSDK": true}}]}]})");
  // The builder is stored and runs later, at the load below, so it holds its own copy of the JSON.
  engine().scenes().RegisterBuilder("SdkUpdate", [scene](engine::Engine& e) {
    engine::Templates::Build(e, scene["objects"][0]);
  });
  ASSERT_TRUE(engine().scenes().LoadSceneNow("SdkUpdate"));
  ASSERT_TRUE(FramesUntil([&] { return Box() != nullptr; }));
  EXPECT_FALSE(Login()->UI_Root_Obj()->activeSelf());  // never shown on this path
  // The number is the result of the device login. This message has no "login" in front, unlike the
  // one for a failed user centre request.
  EXPECT_EQ(Box()->mlabelMessage()->text, "error:3");
  sdkAnswer = R"({"info": {"result": 0}, "data": {"token": "account-token"}})";
  PressRetry();
  ASSERT_TRUE(FramesUntil([&] { return Scene() == "MainGame"; })) << Scene();
  // The last request is the one to the user centre, and its uid is the token that the device login
  // has just returned instead of a typed name.
  const std::string uc = HttpPeer::PathOf(peer_.Requests().back());
  EXPECT_EQ(uc.rfind("/loginen2?uid=account-token&idLogin=0&", 0), 0u) << uc;
}

}  // namespace

namespace {

// The project's settings or the command line choose the SDK path and the login address over the
// update scene's configured values; left alone, the scene's values hold.
TEST_F(LoginFlowTest, SettingsGivenAtLaunchWinOverTheUpdateScene) {
  sdkAnswer = R"({"info": {"result": 0}, "data": {"token": "account-token"}})";
  ucAnswer = R"({"info": {"result": 0}, "data": {"token": "t", "userGroup": "7"}})";
  // Both calls return an error text, so an empty string means that the setting was taken. Set gets
  // the port as text, and it is read back below as the number 9100.
  ASSERT_EQ(VelGlobal::ApplyJson(nlohmann::json::parse(R"({"IsUseSDK": true})")), "");
  ASSERT_EQ(VelGlobal::Set("mLoginPort", "9100"), "");
  ASSERT_TRUE(engine().scenes().LoadSceneNow("UpdateGame"));  // UseSDK false, port 9000
  ASSERT_TRUE(FramesUntil([&] { return Login() != nullptr; }));
  Frame();  // the screen starts
  EXPECT_TRUE(VelGlobal::IsUseSDK);
  EXPECT_EQ(VelGlobal::mLoginPort, 9100);
  EXPECT_EQ(VelGlobal::mLoginIP, "127.0.0.1");  // not given: the scene's
  EXPECT_FALSE(Login()->UI_Root_Obj()->activeSelf());  // signed in silently
  ASSERT_TRUE(FramesUntil([&] { return Scene() == "MainGame"; })) << Scene();
  // One device login and one user centre request, in that order, because the second needs the
  // token from the first.
  ASSERT_EQ(peer_.Requests().size(), 2u);
  EXPECT_EQ(HttpPeer::PathOf(peer_.Requests()[0]).rfind("/login?user_sign=", 0), 0u);
  EXPECT_EQ(HttpPeer::PathOf(peer_.Requests()[1]).rfind("/loginen2?uid=account-token&", 0), 0u);
}

TEST_F(LoginFlowTest, TheFirstSceneStartsTheAnalyticsSessionThenLoadsTheUpdateScene) {
  // Created before the component, so that the session start is recorded. The list must hold that
  // single entry, which also rules out a second start while the update scene loads.
  testsupport::SessionRecorder sessions;
  engine::GameObject::Create(engine(), "first")->AddComponent<startup::Default>();
  ASSERT_TRUE(FramesUntil([&] { return Scene() == "UpdateGame"; })) << Scene();
  EXPECT_EQ(sessions.seen(), (std::vector<std::string>{"start " + VelGlobal::TDGAAppId + " " +
                                                       VelGlobal::TDGAAppChannel}));
}

}  // namespace
