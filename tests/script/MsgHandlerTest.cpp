/*
 * Checks the handler that turns control notifications into messages for its sink. Adding the
 * handler to an active object wires the controls already below it, and calling Touch wires again
 * without doubling entries. A control change then runs the handler's entry, which forwards it with
 * the sender to the current sink, or to nobody if none is set. The tests also pin down lifetimes:
 * a sink stays alive during its own call and is released with the object, and entries of a
 * destroyed handler are dropped.
 */
#include <gtest/gtest.h>

#include "RoutingFixture.h"
#include "script/routing/GestureListener.h"
#include "uikit/EventDelegate.h"
#include "uikit/TweenPosition.h"
#include "uikit/UIInput.h"
#include "uikit/UIProgressBar.h"
#include "uikit/UISlider.h"
#include "uikit/UIToggle.h"

namespace {

using routingtest::Lines;
using uikit::EventDelegate;

class MsgHandlerTest : public routingtest::RoutingFixture {
 protected:
  // Creates an object carrying one component. Call it before adding the handler if the control is
  // meant to be wired without a further Touch.
  template <class T>
  T& Part(const std::string& name, engine::GameObject* parent) {
    auto go = engine::GameObject::Create(engine(), name, parent);
    return go->template AddComponent<T>();
  }
  Lines lines;
};

TEST_F(MsgHandlerTest, ValueChangesBecomeMessages) {
  auto screen = engine::GameObject::Create(engine(), "screen");
  auto& input = Part<uikit::UIInput>("input", screen.get());
  auto& bar = Part<uikit::UIProgressBar>("bar", screen.get());
  auto& slider = Part<uikit::UISlider>("slider", screen.get());
  auto& toggle = Part<uikit::UIToggle>("toggle", screen.get());
  auto& tween = Part<uikit::TweenPosition>("tween", screen.get());
  auto& handler = screen->AddComponent<script::GUIMsgHandler>();
  handler.SetSink(std::make_shared<routingtest::RecordingSink>(&lines));
  Frame();
  input.setValue("hi");
  input.Submit();
  bar.setValue(0.5f);
  slider.setValue(0.25f);
  toggle.setValue(true);
  // The tween is already under way after the first frame; the short duration lets it finish within
  // the ten frames below.
  tween.duration = 0.1f;
  tween.to = {1, 0, 0};
  Frames(10);
  // These four are called directly, since no control in this setup raises them. The first argument
  // is the sender that the message names.
  handler.OnAnimationFinish(*screen, true);
  handler.OnDragThrough(*screen, {3, 4});
  handler.OnKeyHandle(*screen, 27);
  handler.OnLocalizationHandle(input.gameObject());
  // The slider reports under the progress bar's message name and does so once, although it is a
  // control of its own.
  EXPECT_EQ(lines,
            (Lines{"onTextChange input 'hi'", "onSubmit input input@input",
                   "onProgressBarValueChange bar 0.5", "onProgressBarValueChange slider 0.25",
                   "onToggle toggle true", "onTweenerFinish tween 'tween'",
                   "onAnimationFinish screen true", "onDragThrough screen (3,4)", "onKey screen 27",
                   "OnLocalization input"}));
}

// The rule differs by list. An occupied onSubmit or progress bar onChange is left alone, while a
// toggle gets the handler's entry next to the existing one. The lists of one control are judged
// separately, so the input still has its onChange wired.
TEST_F(MsgHandlerTest, ExistingNotificationsAreLeftAlone) {
  auto screen = engine::GameObject::Create(engine(), "screen");
  screen->SetActive(false);  // wiring reaches inactive objects too
  auto& input = Part<uikit::UIInput>("input", screen.get());
  EventDelegate::Add(input.onSubmit, EventDelegate([&] { lines.push_back("own submit"); }));
  auto& bar = Part<uikit::UIProgressBar>("bar", screen.get());
  // An empty function is enough: what counts is that the list has an entry, not what the entry
  // does.
  EventDelegate::Add(bar.onChange, EventDelegate([] {}));
  auto& toggle = Part<uikit::UIToggle>("toggle", screen.get());
  EventDelegate::Add(toggle.onChange, EventDelegate([&] { lines.push_back("own toggle"); }));
  auto& handler = screen->AddComponent<script::GUIMsgHandler>();
  handler.Touch();          // awake runs when the object becomes active; this is the script's call
  screen->SetActive(true);  // Awake: wires once more
  handler.Touch();
  handler.SetSink(std::make_shared<routingtest::RecordingSink>(&lines));
  EXPECT_EQ(input.onSubmit.size(), 1u);  // not wired
  EXPECT_EQ(input.onChange.size(), 1u);  // wired, once
  EXPECT_EQ(bar.onChange.size(), 1u);
  // Three wiring passes have run by now, so a pass that failed to recognise its own entry would
  // leave more than two.
  EXPECT_EQ(toggle.onChange.size(), 2u);  // its own entry and one of this handler
  EXPECT_TRUE(EventDelegate::Contains(toggle.onChange, handler, script::GUIMsgHandler::kToggle));
  Frame();
  input.Submit();
  toggle.setValue(true);
  // The toggle's own entry runs before the handler's because it was added first. The submit
  // reaches its owner alone.
  EXPECT_EQ(lines, (Lines{"own submit", "own toggle", "onToggle toggle true"}));
}

TEST_F(MsgHandlerTest, UpdatesCarryRealDeltaTimeWhenTheTableWantsThem) {
  auto screen = engine::GameObject::Create(engine(), "screen");
  auto& handler = screen->AddComponent<script::GUIMsgHandler>();
  // The second argument makes this sink ask for updates; the handler sends none to a sink that
  // does not.
  handler.SetSink(std::make_shared<routingtest::RecordingSink>(&lines, true));
  engine().time().SetTimeScale(0.5);  // real time: the scale does not matter
  Frame(0.25);
  Frame(0.5);
  EXPECT_EQ(lines, (Lines{"onUpdate screen 0.25", "onUpdate screen 0.5"}));
  // DeltaTime keeps the value of the latest frame: 0.5, although half time scale would have made
  // it 0.25.
  EXPECT_FLOAT_EQ(handler.DeltaTime, 0.5f);
  handler.SetSink(std::make_shared<routingtest::RecordingSink>(&lines, false));
  Frame();
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(MsgHandlerTest, SinksLiveThroughTheCallThatReplacesThem) {
  auto screen = engine::GameObject::Create(engine(), "screen");
  auto& handler = screen->AddComponent<script::GUIMsgHandler>();
  auto first = std::make_shared<routingtest::RecordingSink>(&lines);
  // Watches the sink without owning it. The test moves its own pointer into the handler, so expiry
  // shows exactly when the handler lets go.
  std::weak_ptr<routingtest::RecordingSink> watch = first;
  // Replaces the running sink from within its own call. The handler has to hold the old one until
  // the call returns, or the rest of that call would work on a destroyed object.
  first->onCall = [&](std::string_view) {
    handler.SetSink(std::make_shared<routingtest::RecordingSink>(&lines));
  };
  handler.SetSink(std::move(first));
  handler.OnAnimationFinish(*screen, false);  // the first sink replaces itself while called
  EXPECT_TRUE(watch.expired());
  handler.OnAnimationFinish(*screen, true);
  EXPECT_EQ(lines, (Lines{"onAnimationFinish screen false", "onAnimationFinish screen true"}));
  auto last = std::make_shared<routingtest::RecordingSink>(&lines);
  watch = last;
  handler.SetSink(std::move(last));
  // `screen` still holds the object here, so the release must come from Destroy itself and not
  // from the last pointer going away.
  screen->Destroy();  // the handler lets its table go with its object
  EXPECT_TRUE(watch.expired());
}

TEST_F(MsgHandlerTest, NoSinkNoMessagesAndNotificationsOfDeadHandlersDoNotRun) {
  auto screen = engine::GameObject::Create(engine(), "screen");
  auto& input = Part<uikit::UIInput>("input", nullptr);
  // Attached before the handler is added, so the input is wired. Detaching it later leaves that
  // entry in place, which is what the last part needs.
  input.gameObject().transform().SetParent(&screen->transform());
  auto& handler = screen->AddComponent<script::GUIMsgHandler>();
  input.setValue("quiet");  // no sink yet
  EXPECT_TRUE(lines.empty());
  handler.SetSink(std::make_shared<routingtest::RecordingSink>(&lines));
  input.gameObject().transform().SetParent(nullptr);  // the input outlives the handler
  screen->Destroy();
  // Running the notification finds the entry of the destroyed handler, skips it and removes it
  // from the list.
  input.setValue("late");
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(input.onChange.empty());  // the dead entry was dropped
}

}  // namespace
