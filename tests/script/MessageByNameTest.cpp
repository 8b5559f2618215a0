// Messages by method name sent to a screen's root reach its handler table, through the real host
// with the whole script surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../host/ScriptHostFixture.h"
#include "engine/scene/GameObject.h"
#include "script/ScriptSurface.h"

namespace {

using Strings = std::vector<std::string>;
using engine::MessageArgs;
using Sender = engine::Ref<engine::GameObject>;

// Game script that builds the receiving screen. The handler functions record their own name, the
// sender and the value; `who` puts "wrong instance" in front of the sender if the table is called
// with another self than the instance given to SetMsgTable, so a mix-up shows in the compared
// strings.
constexpr const char* kScreenGame = R"(
  function StartGame()
    local screen = GameObject.New('screen')
    GameObject.New('label')
    local handler = screen:AddComponent('GUIMsgHandler')
    local instance = {}
    local function who(self, sender)
      return (self == instance and '' or 'wrong instance ') .. tostring(sender)
    end
    handler:SetMsgTable({
      onKey = function(self, sender, key) record('onKey', who(self, sender), key) end,
      onDragThroughObj = function(self, sender, p)
        record('onDragThroughObj', who(self, sender.name), p.x, p.y)
      end,
      OnLocalization = function(self, sender) record('OnLocalization', who(self, sender)) end,
    }, instance)
  end
  function TickGame() end
  function LateTickGame() end
  function OnEngineLog() end
  function ReleaseGame() end
)";

class MessagesByName : public testsupport::ScriptHostFixture {
 protected:
  // Has to come before the boot, since StartGame adds the handler by its component name.
  MessagesByName() { script::InstallScriptSurface(engine()); }
  engine::GameObject& Named(const char* name) {
    engine::GameObject* found = engine().scenes().Find(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
};

// The messages carry engine names, such as OnKeyHandle, while the table uses its own, such as
// onKey; the handler translates between them.
TEST_F(MessagesByName, ReachTheHandlerTableWithTheSenderAndTheirValue) {
  Script("Game", kScreenGame);
  Preload(1);
  BootAndRun();
  engine::GameObject& screen = Named("screen");
  // The reference is kept past the destruction of the label below, where it has to count as no
  // sender.
  const Sender label(&Named("label"));
  testsupport::LogCapture log;
  EXPECT_TRUE(screen.SendMessage("OnKeyHandle", MessageArgs{label, 27.0}));
  EXPECT_TRUE(screen.SendMessage("OnDragThrough", MessageArgs{label, engine::Vector2(3, 4)}));
  EXPECT_TRUE(screen.SendMessage("OnLocalizationHandle", MessageArgs{label}));
  EXPECT_EQ(TakeCalls(), (Strings{"onKey label 27", "onDragThroughObj label 3 4",
                                  "OnLocalization label"}));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

  // Without the sender or the value the message is dropped with an error naming it.
  EXPECT_TRUE(screen.SendMessage("OnKeyHandle", std::string("27")));
  // SendMessage still returns true here: it tells that a method took the message, not that the
  // script was called.
  EXPECT_TRUE(screen.SendMessage("OnDragThrough", MessageArgs{label}));
  EXPECT_TRUE(screen.SendMessage("OnLocalizationHandle"));
  // TakeCalls empties the record as it returns it, so this checks the three bad messages alone.
  EXPECT_EQ(TakeCalls(), Strings{});
  EXPECT_EQ(log.Errors(),
            (Strings{"GUIMsgHandler on screen: the message OnKeyHandle needs a scene object and a "
                     "key code; dropped",
                     "GUIMsgHandler on screen: the message OnDragThrough needs a scene object and "
                     "a screen position; dropped",
                     "GUIMsgHandler on screen: the message OnLocalizationHandle needs a scene "
                     "object; dropped"}));
  // A destroyed sender is no sender.
  Named("label").Destroy();
  // Drops the three earlier errors so that the count below covers the message from the destroyed
  // sender.
  log.Clear();
  EXPECT_TRUE(screen.SendMessage("OnLocalizationHandle", MessageArgs{label}));
  EXPECT_EQ(TakeCalls(), Strings{});
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
