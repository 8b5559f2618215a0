// Callback lists of components as scripts see them, on the real host: a delayed notifier driven
// and heard from a script, and a drop-down button's change callbacks read back and replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../host/ScriptHostFixture.h"
#include "script/ScriptSurface.h"

namespace {

using Strings = std::vector<std::string>;

class CallbackListScript : public testsupport::ScriptHostFixture {
 protected:
  CallbackListScript() { script::InstallScriptSurface(engine()); }

  // Boots a game whose StartGame runs `start`; gives what the game recorded until it runs.
  Strings BootWith(const std::string& start) {
    Script("Game", "function StartGame()\n" + start + R"(
      end
      function TickGame(dt) end
      function LateTickGame(dt) end
      function ReleaseGame() end)");
    Preload(1);
    Boot();
    Strings calls;
    for (int i = 0; i < 10 && !Host().inited(); ++i) Frame();
    for (std::string& c : TakeCalls())
      if (c.rfind("preload", 0) != 0) calls.push_back(std::move(c));
    return calls;
  }

  testsupport::LogCapture capture_;
};

// With waitFrames 2, two requests fire on the notifier's third and sixth late update.
TEST_F(CallbackListScript, DelayedNotifierFiresOnTheThirdAndSixthLateUpdate) {
  EXPECT_EQ(BootWith(R"(
    notify = GameObject.New('notifier'):AddComponent('UIDelayNotify')
    notify.waitFrames = 2
    asked = Time.frameCount
    notify.onFinished = function()
      record('fired', Time.frameCount - asked, notify.m_invokeCount)
    end
    notify:BeginInvoke()
    notify:BeginInvoke()
    record('asked', notify.m_invokeCount, #notify.onFinished))"),
            Strings{"asked 2 1"});
  // Its first late update is in the frame after it was added.
  Frames(8);
  EXPECT_EQ(TakeCalls(), (Strings{"fired 3 1", "fired 6 0"}));
  EXPECT_TRUE(capture_.Errors().empty()) << capture_.Errors().front();
}

// onChange reads back as the functions scripts gave, and an array puts exactly those in place.
TEST_F(CallbackListScript, PopupButtonChangeCallbacksReadBackAndCanBeReplaced) {
  const Strings calls = BootWith(R"(
    p = GameObject.New('button'):AddComponent('UIPopupButton')
    local function a() record('a', p.value) end
    local function b() record('b', p.value) end
    p.onChange = a
    p.onChange = b
    local saved = p.onChange
    record('read', #saved, saved[1] == a, saved[2] == b)
    p.value = 1
    p.onChange = nil
    record('cleared', #p.onChange)
    p.value = 2
    p.onChange = {b}
    p.value = 3
    p.onChange = saved
    record('restored', #p.onChange)
    p.value = 4
    local ok, err = pcall(function() p.onChange = {a, 5} end)
    record('bad', ok, (err:match('^[^\n]*')))
    record('kept', #p.onChange)
    ok, err = pcall(function() p.onChange = 5 end)
    record('bad', ok, (err:match('^[^\n]*'))))");
  EXPECT_EQ(calls, (Strings{"read 2 true true", "a 1", "b 1", "cleared 0", "b 3", "restored 2",
                            "a 4", "b 4",
                            "bad false onChange: item 2 of the array is not a function", "kept 2",
                            "bad false onChange: expected a function, an array of functions or "
                            "nil, got number"}));
}

}  // namespace
