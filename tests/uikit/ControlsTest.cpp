/*
 * Drives the uikit controls with injected touches and keys and checks the callbacks they run.
 * Injected input takes effect in the next Frame(), so a test injects, runs a frame and then looks
 * at the control. Callbacks append to the shared `log`, and comparing it whole checks the order of
 * notifications as well as the absence of extra ones. Inside a callback the control is reached
 * through its class's static current().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UIFixture.h"
#include "uikit/EventDelegate.h"
#include "uikit/UIButton.h"
#include "uikit/UIInput.h"
#include "uikit/UILabel.h"
#include "uikit/UIProgressBar.h"
#include "uikit/UISlider.h"
#include "uikit/UIToggle.h"

namespace {

using engine::InputEventType;
using engine::Vector2;
using uikit::EventDelegate;
using Lines = std::vector<std::string>;

class ControlsTest : public uitest::UIFixture {
 protected:
  // Taps the screen point over the UI point.
  void Tap(Vector2 ui) {
    // The UI origin lies at the screen point (640, 360), so UI (200, 0) is touched at (840, 360).
    const Vector2 at{ui.x + 640, ui.y + 360};
    // Press and release go into separate frames, so the control sees the press before the release.
    Touch(InputEventType::TouchBegin, at);
    Frame();
    Touch(InputEventType::TouchEnd, at);
    Frame(0.5);  // no double taps
  }
  // Tests clear it between steps when they want to check just the next notifications.
  Lines log;
};

TEST_F(ControlsTest, DelegateListsRunCopiesAndDropSpentEntries) {
  auto holder = engine::GameObject::Create(engine(), "holder");
  auto& target = holder->AddComponent<uitest::Journal>();
  uikit::EventDelegateList list;
  EventDelegate::Add(list, EventDelegate(target, "A", [&] { log.push_back("A"); }));
  // Target and name together identify an entry, so this one is refused although its function
  // differs.
  EventDelegate::Add(list, EventDelegate(target, "A", [&] { log.push_back("A again"); }));
  // The `true` makes the entry run once; Execute() then drops it from the list.
  EventDelegate::Add(list, EventDelegate([&] { log.push_back("once"); }, true));
  EventDelegate::Add(list, EventDelegate([&] {
                       log.push_back("adds");
                       // Changes the list while Execute() is going through it, which must neither
                       // upset the run nor lose the new entry.
                       EventDelegate::Add(list, EventDelegate([&] { log.push_back("late"); }));
                     }));
  ASSERT_EQ(list.size(), 3u);  // the second "A" of the same target is not added
  EXPECT_TRUE(EventDelegate::Contains(list, target, "A"));
  EXPECT_FALSE(EventDelegate::Contains(list, target, "B"));
  EventDelegate::Execute(list);
  EXPECT_EQ(log, (Lines{"A", "once", "adds"}));  // the entry added while running waits
  EXPECT_EQ(list.size(), 3u);                    // "once" gone, "late" added
  log.clear();
  // Entries bound to a target die with it. The dead one stays in the list, reporting itself
  // invalid, until the next Execute() removes it.
  holder->Destroy();
  EXPECT_FALSE(list[0].isValid());
  EventDelegate::Execute(list);
  // "adds" appends another "late" here. Entries without a target are not checked for duplicates,
  // so the list goes from A, adds, late to adds, late, late.
  EXPECT_EQ(log, (Lines{"adds", "late"}));
  EXPECT_EQ(list.size(), 3u);  // the dead entry is gone, a second "late" came
  EXPECT_TRUE(EventDelegate::Remove(list, target, "A") == false);
}

TEST_F(ControlsTest, ButtonsClickWhileEnabled) {
  auto& w = Widget("button", {0, 0, 0}, 100, 40);
  auto& button = w.gameObject().AddComponent<uikit::UIButton>();
  EventDelegate::Add(
      button.onClick, EventDelegate([&] {
        log.push_back(uikit::UIButton::current() == &button ? "clicked" : "wrong current");
      }));
  Tap({0, 0});
  // The button's enabled state follows its collider, so switching that off both stops the touch
  // and disables the button.
  w.gameObject().GetComponent<engine::BoxCollider>()->setEnabled(false);
  Tap({0, 0});  // not hit and not enabled
  EXPECT_FALSE(button.isEnabled());
  EXPECT_EQ(log, (Lines{"clicked"}));
  // current() is set just for the duration of the callbacks.
  EXPECT_EQ(uikit::UIButton::current(), nullptr);
}

TEST_F(ControlsTest, TogglesInAGroupAreExclusive) {
  uikit::UIToggle* toggles[3];
  for (int i = 0; i < 3; ++i) {
    // Centres 200 apart with a width of 100 keep the toggles from overlapping, so a tap hits one
    // of them.
    auto& w = Widget("t" + std::to_string(i), {i * 200.0f, 0, 0}, 100, 100);
    auto& mark = Widget("mark", {0, 0, 0}, 10, 10, 0, &w.gameObject());
    auto& t = w.gameObject().AddComponent<uikit::UIToggle>();
    t.group = 1;
    t.startsActive = i == 0;
    t.activeSprite = engine::Ref<uikit::UIWidget>(&mark);
    EventDelegate::Add(t.onChange, EventDelegate(t, "OnToggle", [this, &t] {
                         // A "?" at the end of a line would show that current() is not the toggle
                         // this callback was added to.
                         log.push_back(uikit::UIToggle::current()->gameObject().name() + "=" +
                                       (uikit::UIToggle::current()->value() ? "on" : "off") +
                                       (&t == uikit::UIToggle::current() ? "" : "?"));
                       }));
    toggles[i] = &t;
  }
  Frame();  // start: no notifications
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(toggles[0]->value());
  EXPECT_FLOAT_EQ(toggles[1]->activeSprite->alpha(), 0);
  Tap({200, 0});
  // The toggle that loses its place notifies before the one that was tapped.
  EXPECT_EQ(log, (Lines{"t0=off", "t1=on"}));
  EXPECT_FLOAT_EQ(toggles[1]->activeSprite->alpha(), 1);
  EXPECT_FLOAT_EQ(toggles[0]->activeSprite->alpha(), 0);
  log.clear();
  Tap({200, 0});  // the one that is on stays on
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(uikit::UIToggle::GetActiveToggle(engine(), 1), toggles[1]);
  // Lifts the rule that one toggle of the group stays on, so tapping the active one now leaves
  // none.
  toggles[1]->optionCanBeNone = true;
  Tap({200, 0});
  EXPECT_EQ(log, (Lines{"t1=off"}));
  EXPECT_EQ(uikit::UIToggle::GetActiveToggle(engine(), 1), nullptr);
}

TEST_F(ControlsTest, ProgressBarsNotifyWhenTheShownValueChanges) {
  auto holder = engine::GameObject::Create(engine(), "bar", root.get());
  auto& fill = Widget("fill", {0, 0, 0}, 100, 10, 0, holder.get());
  auto& bar = holder->AddComponent<uikit::UIProgressBar>();
  bar.foregroundWidget = engine::Ref<uikit::UIWidget>(&fill);
  EventDelegate::Add(bar.onChange, EventDelegate([&] {
                       // Logged as a whole percentage, so the comparison does not depend on how a
                       // float is printed.
                       log.push_back(std::to_string(static_cast<int>(
                           std::lround(uikit::UIProgressBar::current()->value() * 100))));
                     }));
  struct Case {
    float set;
    float shown;
  } cases[] = {{0.25f, 0.25f}, {0.25f, 0.25f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}};
  // Five sets give three notifications. The second 0.25 changes nothing, 2 is clamped to 1 and -1
  // to 0, and NAN counts as 0, which the bar already shows.
  for (const Case& c : cases) {
    bar.setValue(c.set);
    EXPECT_FLOAT_EQ(bar.value(), c.shown);
    EXPECT_FLOAT_EQ(fill.fillAmount, c.shown);
  }
  EXPECT_EQ(log, (Lines{"25", "100", "0"}));
  log.clear();
  bar.numberOfSteps = 3;  // 0, 0.5, 1
  // Three steps lie 0.5 apart, so 0.2 rounds to 0. The bar already shows that, and nothing is
  // logged.
  bar.setValue(0.2f);
  bar.setValue(0.3f);  // rounds to 0.5
  EXPECT_FLOAT_EQ(bar.value(), 0.5f);
  EXPECT_EQ(log, (Lines{"50"}));
  holder->SetActive(false);
  bar.setValue(1);  // an inactive bar changes quietly
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(ControlsTest, SlidersFollowTheTouch) {
  auto& w = Widget("slider", {0, 0, 0}, 200, 20);
  auto& slider = w.gameObject().AddComponent<uikit::UISlider>();
  EventDelegate::Add(slider.onChange, EventDelegate([&] { log.push_back("change"); }));
  // The bar runs from -100 to 100, so a press at 50 gives (50 + 100) / 200 = 0.75 without waiting
  // for the release.
  Touch(InputEventType::TouchBegin, {640 + 50, 360});
  Frame();
  EXPECT_FLOAT_EQ(slider.value(), 0.75f);
  Touch(InputEventType::TouchMove, {640 - 80, 360});  // far enough to start a drag
  Frame();
  // (-80 + 100) / 200 = 0.1.
  EXPECT_NEAR(slider.value(), 0.1f, 1e-5f);
  Touch(InputEventType::TouchMove, {640 - 500, 360});  // past the end: clamped
  Frame();
  EXPECT_FLOAT_EQ(slider.value(), 0.0f);
  EXPECT_EQ(log.size(), 3u);
  // The same point now counts from the right end: 1 - 0.75 = 0.25.
  slider.fillDirection = uikit::UIProgressBar::FillDirection::RightToLeft;
  EXPECT_FLOAT_EQ(slider.WorldToValue(w.transform().TransformPoint({50, 0, 0})), 0.25f);
}

TEST_F(ControlsTest, InputsShowPlaceholdersAndSubmitOnReturn) {
  auto& field = Widget("input", {0, 0, 0}, 200, 40);
  auto& text = Widget<uikit::UILabel>("label", {0, 0, 0}, 200, 40, 1, &field.gameObject());
  // The label covers the whole field, so its collider is switched off to let the tap reach the
  // input.
  text.gameObject().GetComponent<engine::BoxCollider>()->setEnabled(false);
  auto& in = field.gameObject().AddComponent<uikit::UIInput>();
  in.labelPath = "label";
  in.defaultText = "name";
  EventDelegate::Add(in.onChange, EventDelegate([&] {
                       log.push_back("change:" + uikit::UIInput::current()->value());
                     }));
  EventDelegate::Add(in.onSubmit, EventDelegate([&] {
                       log.push_back("submit:" + uikit::UIInput::current()->value());
                     }));
  Frame();
  EXPECT_EQ(text.text, "name");
  in.setValue("Ann");
  // Setting the same value again does not notify, so the log holds a single "change:Ann".
  in.setValue("Ann");
  EXPECT_EQ(text.text, "Ann");
  engine::InputEvent key;
  key.type = InputEventType::KeyDown;
  key.key = engine::KeyCode::Return;
  input().Inject(key);
  Frame();  // not selected: Return does nothing
  Tap({0, 0});
  EXPECT_TRUE(in.isSelected());
  // Return was pressed before the field was selected. It has to be released first for the next
  // KeyDown to be a new press.
  key.type = InputEventType::KeyUp;
  input().Inject(key);
  Frame();
  key.type = InputEventType::KeyDown;
  input().Inject(key);
  Frame();
  // With `false` the value changes without onChange, so no "change:" line follows. The empty value
  // brings the placeholder back.
  in.Set("", false);
  EXPECT_EQ(text.text, "name");
  EXPECT_EQ(log, (Lines{"change:Ann", "submit:Ann"}));
}

TEST_F(ControlsTest, ASelectedInputTakesTypedTextAndBackspace) {
  auto& field = Widget("input", {0, 0, 0}, 200, 40);
  auto& in = field.gameObject().AddComponent<uikit::UIInput>();
  EventDelegate::Add(in.onChange, EventDelegate([&] {
                       log.push_back("change:" + uikit::UIInput::current()->value());
                     }));
  EventDelegate::Add(in.onSubmit, EventDelegate([&] {
                       log.push_back("submit:" + uikit::UIInput::current()->value());
                     }));
  // Only queues the event, as `key` below does. What is injected before one Frame() is handled
  // together.
  const auto type = [&](std::string text) {
    engine::InputEvent e;
    e.type = InputEventType::Text;
    e.text = std::move(text);
    input().Inject(e);
  };
  const auto key = [&](InputEventType t, engine::KeyCode k) {
    engine::InputEvent e;
    e.type = t;
    e.key = k;
    input().Inject(e);
  };
  type("lost");  // not selected
  Frame();
  Tap({0, 0});
  ASSERT_TRUE(in.isSelected());
  type("Zoë");
  Frame();
  type(" 李");
  // Although injected after the text, the erase is applied first: "Zoë" becomes "Zo", then "Zo 李",
  // with one notification. Typing first would have removed the new character instead.
  key(InputEventType::KeyDown, engine::KeyCode::Backspace);  // one change: erase, then type
  Frame();
  key(InputEventType::KeyUp, engine::KeyCode::Backspace);
  key(InputEventType::KeyDown, engine::KeyCode::Return);
  Frame();
  key(InputEventType::KeyUp, engine::KeyCode::Return);
  // "Zo 李" has four characters, so the fifth press finds the field empty and logs nothing. Whole
  // characters are erased, not single bytes of their UTF-8 form. Submitting left the field
  // selected, or these presses would have no effect.
  for (int i = 0; i < 5; ++i) {  // every character goes, then Backspace changes nothing
    key(InputEventType::KeyDown, engine::KeyCode::Backspace);
    Frame();
    key(InputEventType::KeyUp, engine::KeyCode::Backspace);
    Frame();
  }
  EXPECT_EQ(log, (Lines{"change:Zoë", "change:Zo 李", "submit:Zo 李", "change:Zo ", "change:Zo",
                        "change:Z", "change:"}));
}

}  // namespace
