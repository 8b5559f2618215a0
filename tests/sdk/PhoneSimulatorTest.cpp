// The simulated phone on its own: what its file makes each SDK answer, in which frames, and what
// the journal keeps of it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "sdk/FrameQueue.h"
#include "sdk/PhoneSimulator.h"
#include "sdk/SdkError.h"

namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

// A refused config is reported with the simulator's reason, but the test goes on and its caller
// uses the pointer at once, so the config given here has to be a valid one.
std::unique_ptr<sdk::PhoneSimulator> Make(const json& config) {
  std::string error;
  auto phone = sdk::PhoneSimulator::Create(&config, error);
  EXPECT_TRUE(phone) << error;
  return phone;
}

// Each line is parsed as a document of its own, so a blank or half-written line throws and fails
// the test.
std::vector<json> ReadJournal(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

// Frame 1 runs only a; frame 2 runs b and then c, in the order they were posted, although a was
// posted between them.
TEST(FrameQueue, RunsActionsInLaterFramesInPostOrder) {
  sdk::FrameQueue queue;
  Strings seen;
  queue.Post(2, [&] { seen.push_back("b"); });
  queue.Post(1, [&] {
    seen.push_back("a");
    // A delay of 0 asked for from inside a running action waits for the next frame: posted in
    // frame 1, it runs in frame 2, after b and c, which were queued earlier.
    queue.Post(0, [&] { seen.push_back("posted while running"); });
  });
  queue.Post(2, [&] { seen.push_back("c"); });
  EXPECT_TRUE(seen.empty());
  queue.Step();
  EXPECT_EQ(seen, Strings({"a"}));
  queue.Step();
  EXPECT_EQ(seen, Strings({"a", "b", "c", "posted while running"}));
  EXPECT_TRUE(queue.empty());
}

// Each config holds a single fault, and the error has to lead with its path from the root, array
// indexes included, as in show[0].event.
TEST(PhoneSimulator, BadFilesAreRefusedWithThePathOfTheFault) {
  struct Case {
    const char* config;
    const char* error;
  } cases[] = {
      {R"([])", "platform: must be an object"},
      {R"({"adds": {}})", "platform.adds: unknown member"},
      {R"({"ads": {"rewardedVideo": {"available": "yes"}}})",
       "platform.ads.rewardedVideo.available: must be true or false"},
      {R"({"ads": {"interstitial": {"show": [{"event": "exploded"}]}}})",
       "platform.ads.interstitial.show[0].event: unknown ad event \"exploded\""},
      {R"({"store": {"initAfter": -1}})",
       "platform.store.initAfter: must be a number of frames from 0 to 5184000"},
      {R"({"store": {"purchases": {"gem": [{"outcome": "Stolen"}]}}})",
       "platform.store.purchases.gem[0].outcome: must be \"success\" or a failure reason"},
      {R"({"store": {"init": "maybe"}})", "platform.store.init: must be \"ok\""},
      {R"({"native": {"replies": {"NativeCommand.X": {}}}})",
       "platform.native.replies.NativeCommand.X: must be an array of replies"},
  };
  for (const Case& c : cases) {
    std::string error;
    const json config = json::parse(c.config);
    EXPECT_EQ(sdk::PhoneSimulator::Create(&config, error), nullptr) << c.config;
    // rfind with position 0 can match only at the start, so this is a prefix test and the message
    // may go on after the expected words.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.config << " gave " << error;
  }
}

// Writes every callback into one list as text, so that a comparison checks the order across kinds
// of callback as well as their contents.
class Listener : public sdk::StoreListener {
 public:
  void OnInitialized() override { seen.push_back("initialized"); }
  void OnInitializeFailed(sdk::InitFailureReason reason,
                          const std::optional<std::string>& message) override {
    seen.push_back("initFailed " + std::string(sdk::Name(reason)) + " " + message.value_or("-"));
  }
  void OnPurchaseFailed(const sdk::StoreProduct& product,
                        sdk::PurchaseFailureReason reason) override {
    seen.push_back("failed " + product.id + " " + std::string(sdk::Name(reason)));
  }
  bool ProcessPurchase(const sdk::StoreProduct& product) override {
    seen.push_back("purchase " + product.id + " " + product.receipt);
    return true;
  }
  Strings seen;
};

TEST(PhoneSimulator, StoreDeliversPendingPurchasesThenScriptedOutcomesInOrder) {
  auto phone = Make(json::parse(R"({"store": {
      "products": [{"id": "gem"}, {"id": "off", "available": false}],
      "pending": [{"product": "gem", "receipt": "old"}],
      "purchases": {"gem": [{"outcome": "UserCancelled", "after": 1},
                            {"receipt": "r2", "after": 3}]}}})"));
  Listener listener;
  sdk::Store& store = phone->store();
  // The file has off as not available and does not have unknown at all. The two come out
  // differently below: the first as a product that can't be bought, the second as null.
  store.Initialize({"gem", "off", "unknown"}, listener);
  EXPECT_EQ(store.FindProduct("gem"), nullptr);  // not before the store answers
  phone->Step();
  EXPECT_EQ(listener.seen, Strings({"initialized"}));
  ASSERT_NE(store.FindProduct("gem"), nullptr);
  EXPECT_FALSE(store.FindProduct("off")->availableToPurchase);
  EXPECT_EQ(store.FindProduct("unknown"), nullptr);
  // Each answer comes once: the whole list is compared after every frame.
  Strings expected = {"initialized", "purchase gem old"};
  phone->Step();
  EXPECT_EQ(listener.seen, expected);
  store.InitiatePurchase("gem");
  phone->Step();
  expected.push_back("failed gem UserCancelled");
  EXPECT_EQ(listener.seen, expected);
  for (int round = 0; round < 2; ++round) {  // the last outcome repeats
    // Both rounds get the second outcome, as the first was used up above and no third is scripted.
    // Its delay of 3 means the list stays the same for two steps and grows on the third.
    store.InitiatePurchase("gem");
    phone->Step();
    phone->Step();
    EXPECT_EQ(listener.seen, expected);
    phone->Step();
    expected.push_back("purchase gem r2");
    EXPECT_EQ(listener.seen, expected);
  }
  // Five frames are more than the largest delay of 3, so an answer delivered twice would show up
  // here.
  for (int frame = 0; frame < 5; ++frame) phone->Step();
  EXPECT_EQ(listener.seen, expected);
}

TEST(PhoneSimulator, StoreInitialisationFailsAsTheFileSays) {
  auto phone = Make(json::parse(R"({"store": {"init": "AppNotKnown", "initMessage": "no app"}})"));
  Listener listener;
  phone->store().Initialize({"gem"}, listener);
  phone->Step();
  EXPECT_EQ(listener.seen, Strings({"initFailed AppNotKnown no app"}));
  EXPECT_EQ(phone->store().FindProduct("gem"), nullptr);
}

TEST(PhoneSimulator, AdShowsPlayTheirEventsFramesApart) {
  auto phone = Make(json::parse(R"({"ads": {
      "rewardedVideo": {"available": true,
                        "show": [{"event": "opened"}, {"event": "closed", "after": 2},
                                 {"event": "rewarded", "amount": 5, "name": "gold"}]},
      "interstitial": {"load": [{"event": "ready", "after": 3}]}}})"));
  sdk::AdMediation& ads = phone->ads();
  Strings seen;
  ads.Subscribe(sdk::AdKind::RewardedVideo, [&](const sdk::AdEvent& e) {
    // Events are recorded by the number of their enumerator, so the expected strings depend on the
    // order of the enum: 0 is opened, 1 closed and 5 rewarded.
    seen.push_back(std::to_string(static_cast<int>(e.type)) + ":" + std::to_string(e.rewardAmount));
  });
  ads.ShowRewardedVideo();
  // Delays count from the event before, not from the show: opened comes in frame 1, so closed with
  // its 2 is not due before frame 3 and frame 2 stays silent.
  phone->Step();
  EXPECT_EQ(seen, Strings({"0:0"}));
  phone->Step();
  EXPECT_EQ(seen.size(), 1u);
  phone->Step();
  phone->Step();
  EXPECT_EQ(seen, Strings({"0:0", "1:0", "5:5"}));

  EXPECT_FALSE(ads.IsInterstitialReady());
  ads.LoadInterstitial();
  for (int i = 0; i < 3; ++i) phone->Step();
  EXPECT_TRUE(ads.IsInterstitialReady());
  ads.ShowInterstitial();
  EXPECT_FALSE(ads.IsInterstitialReady());  // shown once per load
}

TEST(PhoneSimulator, JournalListsCallsInOrderWithoutSecrets) {
  testsupport::TempDir temp;
  auto phone = Make(json::parse(R"({"facebook": {"logins": [{"token": "EAAsecret", "userId": "42"}]},
                                    "native": {"replies": {"NativeCommand.ChannelLogin": [
                                        {"content": {"status": "1", "tick": "123456"}}]}}})"));
  ASSERT_EQ(phone->journal().Open((temp.path() / "journal.jsonl").string()), "");
  phone->ads().Init("app-key-1");
  phone->facebook().LogInWithReadPermissions({"public_profile"}, nullptr);
  phone->activity().HostCallSystem(
      R"({"cmd":"NativeCommand.ChannelLogin","params":{"password":"hunter2","user":"u"}})");
  for (int i = 0; i < 3; ++i) phone->Step();
  phone->journal().Close();

  std::ifstream in(temp.path() / "journal.jsonl");
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  // The raw text is searched rather than chosen members, so a secret is caught wherever it turns
  // up. The app key and the password go out with calls; the token and the tick come back in
  // scripted replies.
  for (const char* secret : {"EAAsecret", "app-key-1", "hunter2", "123456"})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  Strings calls;
  for (const json& line : ReadJournal(temp.path() / "journal.jsonl"))
    calls.push_back(line["sdk"].get<std::string>() + "." + line["call"].get<std::string>() + "@" +
                    std::to_string(line["frame"].get<int>()));
  // Calls made before the first step carry frame 0, and answers carry the frame in which they
  // arrive: the native reply 1, the login result 2.
  EXPECT_EQ(calls, Strings({"ads.Init@0", "facebook.LogInWithReadPermissions@0",
                            "activity.HostCallSystem@0", "java.SendMessage@1",
                            "facebook.event@2"}));
}

TEST(PhoneSimulator, NotificationFailuresComeBackAsErrorsAfterTheRelease) {
  auto phone = Make(json::parse(R"({"notifications": {"failMethods": ["Register"]}})"));
  // Only Register is listed in failMethods, so ClearAll on the same object goes through; an empty
  // class name already fails in New.
  auto object = phone->notifications().New("com.sdk.Push.LocalNotification");
  EXPECT_NO_THROW(object->Call("ClearAll", {}));
  EXPECT_THROW(object->Call("Register", {1, std::string("n"), true}), sdk::SdkError);
  EXPECT_THROW(phone->notifications().New(""), sdk::SdkError);
}

}  // namespace
