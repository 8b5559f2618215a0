/*
 * Steps timed UI components through simulated frames and checks what they show, fire, switch off
 * or destroy, and when. A test puts components on objects, sets their fields, and then runs frames
 * of a chosen length. Text writers are followed through a helper that turns a label's changes into
 * a list of texts and game times. The other tests count callbacks or read object state between
 * batches of frames. Expected moments are kept between frame boundaries or given a small
 * tolerance, because a change can show no finer than one frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "ui/UIComponents.h"
#include "ui/interactive/CommonWordsAnim.h"
#include "ui/interactive/DialogLabel.h"
#include "ui/interactive/UIActivator.h"
#include "ui/interactive/UIDelayNotify.h"
#include "ui/interactive/UIPlayPanel.h"
#include "ui/interactive/UISelfDeactive.h"
#include "ui/interactive/UISelfDestory.h"
#include "uikit/AnimationPlayer.h"
#include "uikit/EventDelegate.h"
#include "uikit/UILabel.h"

namespace {

using engine::GameObject;

class TimedWidgetsTest : public testsupport::EngineFixture {
 protected:
  // The caller may drop the returned pointer: several tests keep just a reference to a component
  // of a child made here, which relies on the scene holding the child through its parent.
  std::shared_ptr<GameObject> Object(const std::string& name, GameObject* parent = nullptr) {
    return GameObject::Create(engine(), name, parent);
  }
  // Steps frames of `dt` until `seconds` have passed, recording each change of the label's text
  // with the game time it appeared at.
  struct Shown {
    std::string text;
    // Read after the frame has run, so it is the time of the frame that brought the change.
    double at;
  };
  // The text on entry is the baseline and is not recorded. Two changes within one frame count as
  // one, so dt must be shorter than the fastest step a test wants to tell apart. Summing dt
  // rounds, so the loop may run one frame more than seconds / dt.
  std::vector<Shown> Watch(const uikit::UILabel& label, double seconds, double dt) {
    std::vector<Shown> seen;
    std::string last = label.text;
    for (double t = 0; t < seconds; t += dt) {
      Frame(dt);
      // The assignment inside the initializer also moves the baseline on, so a text that stays is
      // recorded once.
      if (label.text != last) seen.push_back({last = label.text, engine().time().time()});
    }
    return seen;
  }
};

// Requests add up and are served one after the other. With waitFrames 2 each takes three late
// updates, so two requests made together fire at 3 and 3 + 3 = 6, and frames 7 to 9 show that
// nothing follows.
TEST_F(TimedWidgetsTest, DelayNotifyFiresOnTheThirdAndSixthLateUpdate) {
  auto go = Object("notify");
  auto& notify = go->AddComponent<ui::UIDelayNotify>();
  notify.waitFrames = 2;
  std::vector<int> fired;
  // Declared outside the loop because the callback reads it by reference to note the frame in
  // progress.
  int frame = 0;
  uikit::EventDelegate::Add(notify.onFinished, uikit::EventDelegate([&] { fired.push_back(frame); }));
  notify.BeginInvoke();
  notify.BeginInvoke();
  for (frame = 1; frame <= 9; ++frame) Frame();
  EXPECT_EQ(fired, (std::vector<int>{3, 6}));
  EXPECT_EQ(notify.pending(), 0);
}

// A template may give the notifier requests to start with.
TEST_F(TimedWidgetsTest, DelayNotifyFromATemplateStartsWithItsRequests) {
  // Must come before the build, which looks up the component type by its name in the template.
  ui::RegisterComponents(engine().registry());
  testsupport::LogCapture log;
  const auto go = engine::Templates::Build(engine(), nlohmann::json::parse(R"({"name": "n",
      "components": [{"type": "UIDelayNotify", "fields": {"waitFrames": 1, "m_invokeCount": 2}}]})"));
  ASSERT_NE(go, nullptr);
  auto& notify = *go->GetComponent<ui::UIDelayNotify>();
  EXPECT_EQ(notify.pending(), 2);
  int fired = 0;
  uikit::EventDelegate::Add(notify.onFinished, uikit::EventDelegate([&] { ++fired; }));
  // With waitFrames 1 a request takes two late updates, so two requests need exactly these four
  // frames.
  Frames(4);
  EXPECT_EQ(fired, 2);
  // GoogleTest evaluates the streamed part just on failure, so front() is not reached on an empty
  // list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(TimedWidgetsTest, ActivatorMirrorsAllOrAnyOfItsObjects) {
  // anyOf asks for one matching object instead of all of them, and whenHidden makes an inactive
  // object the match. With one object active and one inactive, "all" fails and "any" holds either
  // way.
  struct Case {
    bool anyOf;
    bool whenHidden;
    bool expected;
  };
  // One object active, one inactive.
  const std::vector<Case> cases = {
      {false, false, false}, {true, false, true}, {false, true, false}, {true, true, true}};
  for (const Case& c : cases) {
    auto host = Object("activator");
    auto shown = Object("shown");
    auto hidden = Object("hidden");
    hidden->SetActive(false);
    auto target = Object("target");
    // Starts opposite to the expected state, so the check passes only if the activator really
    // switches the target.
    target->SetActive(!c.expected);
    auto& activator = host->AddComponent<ui::UIActivator>();
    activator.anyOf = c.anyOf;
    activator.whenHidden = c.whenHidden;
    // The empty third reference must not disturb the result, which follows from the two real
    // objects.
    activator.objects = {engine::Ref<GameObject>(shown.get()), engine::Ref<GameObject>(hidden.get()),
                         engine::Ref<GameObject>()};
    activator.targets = {engine::Ref<GameObject>(target.get())};
    Frame();
    EXPECT_EQ(activator.State(), c.expected) << c.anyOf << c.whenHidden;
    EXPECT_EQ(target->activeSelf(), c.expected) << c.anyOf << c.whenHidden;
    for (auto* o : {host.get(), shown.get(), hidden.get(), target.get()}) o->Destroy();
  }
}

TEST_F(TimedWidgetsTest, ActivatorReadsAnotherActivatorsStateAndItsOwnObjectWithoutObjects) {
  auto inner = Object("inner");
  auto innerTarget = Object("innerTarget");
  auto& first = inner->AddComponent<ui::UIActivator>();
  // No objects are set here, so this activator goes by whether its own object is active.
  first.targets = {engine::Ref<GameObject>(innerTarget.get())};
  auto outer = Object("outer");
  auto outerTarget = Object("outerTarget");
  auto& second = outer->AddComponent<ui::UIActivator>();
  second.objects = {engine::Ref<GameObject>(inner.get())};
  second.targets = {engine::Ref<GameObject>(outerTarget.get())};
  Frame();
  EXPECT_TRUE(first.State());
  EXPECT_TRUE(second.State());
  // The inner object goes inactive: its activator no longer runs by itself, but the outer one
  // brings it up to date before reading it.
  inner->SetActive(false);
  Frame();
  EXPECT_FALSE(first.State());
  EXPECT_FALSE(innerTarget->activeSelf());
  EXPECT_FALSE(outerTarget->activeSelf());
}

// At 10 characters per second a step takes 0.1 s. The colour tag appears whole in one step, and
// the step after the full stop takes four times as long, 0.4 s.
TEST_F(TimedWidgetsTest, DialogLabelStepsOverATagAndPausesLongerAfterAFullStop) {
  auto dialog = Object("dialog");
  auto child = Object("Label", dialog.get());
  auto& label = child->AddComponent<uikit::UILabel>();
  label.text = "ab.[ff0000]c";
  auto& writer = dialog->AddComponent<ui::DialogLabel>();
  writer.charsPerSecond = 10;
  const auto seen = Watch(label, 1.5, 0.01);
  // Stops the test on a wrong count, since the lines below index into the list.
  ASSERT_EQ(seen.size(), 5u);
  const std::vector<std::string> texts = {"a", "ab", "ab.", "ab.[ff0000]", "ab.[ff0000]c"};
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(seen[i].text, texts[i]);
  // The tolerance covers one 0.01 s frame of jitter plus some rounding.
  EXPECT_NEAR(seen[1].at - seen[0].at, 0.1, 0.015);
  EXPECT_NEAR(seen[2].at - seen[1].at, 0.1, 0.015);
  EXPECT_NEAR(seen[3].at - seen[2].at, 0.4, 0.015);  // after the full stop
  EXPECT_NEAR(seen[4].at - seen[3].at, 0.1, 0.015);
  EXPECT_FALSE(writer.isWriting);
  // The writer changes its own speed: 10 was set above, and 40 is read once the text is complete.
  EXPECT_FLOAT_EQ(writer.charsPerSecond, 40);
}

TEST_F(TimedWidgetsTest, DialogLabelWaitsAfterItsLinesAndNeedsItsLabel) {
  auto dialog = Object("dialog");
  auto& label = Object("Label", dialog.get())->AddComponent<uikit::UILabel>();
  label.text = "a\nb\nc";
  auto& writer = dialog->AddComponent<ui::DialogLabel>();
  writer.charsPerSecond = 100;
  Watch(label, 0.5, 0.01);
  EXPECT_TRUE(writer.waitingNext);
  EXPECT_EQ(label.text, "a\nb\n");
  EXPECT_EQ(writer.currentLines, 2);
  // Clearing the flag by hand continues on the same page, keeping the first two lines. OnClick, in
  // contrast, empties the label first.
  writer.waitingNext = false;
  Watch(label, 0.5, 0.01);
  EXPECT_EQ(label.text, "a\nb\nc");

  testsupport::LogCapture log;
  auto bare = Object("bare");
  bare->AddComponent<ui::DialogLabel>();
  Frame();
  EXPECT_TRUE(log.Contains(" Need SubChild Have Label"));
}

// The writer pauses after two lines, so this text falls into the pages "a\nb\n", "c[00ff00]d\ne\n"
// and "f".
TEST_F(TimedWidgetsTest, DialogLabelGoesOnWithTheNextPageOnAClick) {
  auto dialog = Object("dialog");
  auto& label = Object("Label", dialog.get())->AddComponent<uikit::UILabel>();
  label.text = "a\nb\nc[00ff00]d\ne\nf";
  auto& writer = dialog->AddComponent<ui::DialogLabel>();
  writer.charsPerSecond = 100;
  writer.OnClick();  // not waiting: nothing changes
  Watch(label, 0.5, 0.01);
  ASSERT_TRUE(writer.waitingNext);
  EXPECT_EQ(label.text, "a\nb\n");
  writer.OnClick();
  EXPECT_FALSE(writer.waitingNext);
  // The click empties the label at once, before another frame runs.
  EXPECT_EQ(label.text, "");
  const auto seen = Watch(label, 0.5, 0.01);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0].text, "c");
  EXPECT_EQ(seen[1].text, "c[00ff00]") << "a tag of the second page shows from the page's start";
  EXPECT_EQ(label.text, "c[00ff00]d\ne\n");
  EXPECT_TRUE(writer.waitingNext);
  // A new text starts over, waiting or not.
  writer.SetText("x");
  EXPECT_FALSE(writer.waitingNext);
  Watch(label, 0.2, 0.01);
  EXPECT_EQ(label.text, "x");
  EXPECT_FALSE(writer.isWriting);
}

TEST_F(TimedWidgetsTest, WordsAnimShowsOneMoreLetterEachStepThenStops) {
  auto go = Object("words");
  auto& label = go->AddComponent<uikit::UILabel>();
  auto& words = go->AddComponent<ui::CommonWordsAnim>();
  words.Play("");  // ignored
  EXPECT_FALSE(words.stepping());
  words.Play("abc");
  // Play shows the first letter without waiting for a frame, so the watch below starts from "a"
  // and records two changes, not three.
  EXPECT_EQ(label.text, "a");
  const auto seen = Watch(label, 0.6, 0.01);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, "ab");
  EXPECT_EQ(seen[1].text, "abc");
  EXPECT_NEAR(seen[1].at - seen[0].at, 0.1, 0.015);
  EXPECT_FALSE(words.stepping());

  // These characters take several bytes each in UTF-8, so a step must advance by whole characters,
  // not bytes.
  words.Play("你好吗");
  EXPECT_EQ(label.text, "你");
  words.Stop();
  EXPECT_EQ(label.text, "你好吗");
  // Long enough for three more steps, so a step left running after Stop would show here.
  Watch(label, 0.3, 0.05);
  EXPECT_EQ(label.text, "你好吗");
}

TEST_F(TimedWidgetsTest, SelfEndingObjects) {
  auto fading = Object("fading");
  fading->AddComponent<ui::UISelfDeactive>()._LifeTime = 0.5f;
  auto doomed = Object("doomed");
  doomed->AddComponent<ui::UISelfDestory>()._LifeTime = 0.5f;
  auto forever = Object("forever");
  auto& keeper = forever->AddComponent<ui::UISelfDestory>();
  // A lifetime of 0 means no time limit: the object outlives 2 s of further frames.
  keeper._LifeTime = 0;
  // Checks at 0.4 s and 0.6 s lie on either side of the 0.5 s lifetime and avoid the exact limit,
  // where rounding could decide.
  Frames(4, 0.1);
  EXPECT_TRUE(fading->activeSelf());
  EXPECT_FALSE(doomed->destroyed());
  Frames(2, 0.1);
  EXPECT_FALSE(fading->activeSelf());
  // The shared pointer held by the test keeps the destroyed object readable.
  EXPECT_TRUE(doomed->destroyed());
  Frames(20, 0.1);
  EXPECT_FALSE(forever->destroyed());
  keeper.setEnabled(false);  // disabling ends the object too
  EXPECT_TRUE(forever->destroyed());
}

}  // namespace

namespace {

TEST_F(TimedWidgetsTest, PlayPanelOpensAndClosesWithItsPlayersAndReportsTheirEnds) {
  auto panelObject = Object("panel");
  auto& open = panelObject->AddComponent<uikit::AnimationPlayer>();
  open.clipName = "Panel-Forward";
  open.duration = 0.3f;
  auto& close = panelObject->AddComponent<uikit::AnimationPlayer>();
  close.clipName = "Panel-Back";
  close.duration = 0.2f;
  // A third player with an unrelated clip, which opening and closing must leave alone. The
  // references taken above have to stay valid while more components are added.
  auto& other = panelObject->AddComponent<uikit::AnimationPlayer>();
  other.clipName = "Idle";
  auto& panel = ui::UIPlayPanel::Get(*panelObject);
  // The first Get supplies the component, as none was added by hand, and a second call must return
  // that same one.
  EXPECT_EQ(&ui::UIPlayPanel::Get(*panelObject), &panel);
  std::vector<std::string> heard;
  panel.onAnimationFinished = [&](GameObject& go, bool opened) {
    heard.push_back(go.name() + (opened ? " opened" : " closed"));
  };
  panel.Play(true);
  EXPECT_EQ(panel.animForward.get(), &open);
  EXPECT_EQ(panel.animBack.get(), &close);
  EXPECT_TRUE(open.isPlaying());
  Frames(2, 0.1);
  EXPECT_TRUE(heard.empty());
  Frames(3, 0.1);  // 0.3 s of game time past the start
  EXPECT_EQ(heard, (std::vector<std::string>{"panel opened"}));
  panel.Play(false);
  // The closing clip lasts 0.2 s, so 0.3 s is enough for its end to be reported.
  Frames(3, 0.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"panel opened", "panel closed"}));
  // Play has run twice by now; a handler added on each call would report one ending twice.
  EXPECT_EQ(open.onFinished.size(), 1u);  // set up once
  EXPECT_FALSE(other.isPlaying());
}

}  // namespace
