// Scripts talk to a loopback echo peer through the real host loop: requests in script calls,
// answers in the script callback during the frames.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../host/ScriptHostFixture.h"
#include "LoopbackPeer.h"
#include "luabind/Objects.h"
#include "net/ByteArray.h"
#include "net/NetworkEventMgr.h"
#include "net/TCPFrame.h"
#include "script/bind/ClassBindings.h"
#include "script/ScriptContext.h"
#include "script/routing/UIEventComponents.h"

namespace {

using Strings = std::vector<std::string>;

// The script records each callback as type, whether the id is its connection's, protoId, the
// body in hex (or nil) and IsConnected.
constexpr const char* kNetGame = R"(
  local function hex(s)
    if s == nil then return 'nil' end
    return '[' .. s:gsub('.', function(c) return string.format('%02x', c:byte()) end) .. ']'
  end
  function OnNet(type, id, protoId, body)
    record('net', type, id == conn, protoId, hex(body), NetworkEventMgr.IsConnected(id))
    if type == 4 then OnConnected(id) end
  end
  function StartGame()
    NetworkEventMgr.Instance.ConnectTimeOut = 2000
    record('timeout', NetworkEventMgr.Instance.ConnectTimeOut)
    conn = NetworkEventMgr.StartConnect('127.0.0.1', port, OnNet)
    record('id', type(conn), NetworkEventMgr.IsConnected(conn))
  end
  function TickGame(dt) end
  function LateTickGame(dt) end
  function ReleaseGame() end
)";

class NetworkScript : public testsupport::ScriptHostFixture {
 protected:
  NetworkScript() : context_(engine()) {
    // The built-in UI root of the scene carries the gesture input root and the UI ray tester.
    script::RegisterUIEventComponents(engine().registry());
    host::EntryPoint::AddRegistrar([this](lua_State* L) {
      script::RegisterClassBindings(L, context_);
      lua_pushinteger(L, peer_.Port());
      lua_setglobal(L, "port");
    });
  }
  ~NetworkScript() override {
    // The network thread ends with the game; leave no connection to the next test.
    net::NetworkEventMgr::Instance().Stop();
  }

  // Frames (a few ms apart, so the network thread keeps up) until `n` net callbacks were seen.
  Strings NetCalls(std::size_t n) {
    Strings out;
    const auto take = [&] {
      Frame();
      for (std::string& c : TakeCalls())
        if (c.rfind("preload", 0) != 0) out.push_back(std::move(c));
    };
    take();
    testsupport::PollUntil([&] { return Count(out) >= n; }, take, std::chrono::seconds(5),
                           std::chrono::milliseconds(2));
    return out;
  }
  static std::size_t Count(const Strings& calls) {
    std::size_t n = 0;
    for (const std::string& c : calls) n += c.rfind("net ", 0) == 0;
    return n;
  }

  testsupport::LogCapture capture_;
  script::ScriptContext context_;
  nettest::LoopbackPeer peer_;
};

TEST_F(NetworkScript, ConnectsSendsAndReceivesTheEcho) {
  Script("Game", std::string(kNetGame) + R"(
    function OnConnected(id)
      NetworkEventMgr.SendMessage(id, 70000, 'a\0b')
      NetworkEventMgr.SendMessage(id, 7, '')
    end)");
  Preload(1);
  Boot();
  const Strings calls = NetCalls(3);
  EXPECT_EQ(calls, (Strings{"timeout 2000", "id number false", "net 4 true 0 nil true",
                            "net 8 true 4464 [610062] true", "net 8 true 7 [] true"}));
  EXPECT_TRUE(capture_.Errors().empty()) << capture_.Errors().front();
}

// A number body is text as anywhere text is wanted ("42"); a body that is neither text nor a
// ByteArray goes out empty; the connection carries on.
TEST_F(NetworkScript, NumbersSendTheirTextAndOtherTypesEmptyMessages) {
  Script("Game", std::string(kNetGame) + R"(
    function OnConnected(id)
      NetworkEventMgr.SendMessage(id, 1, {1, 2})
      NetworkEventMgr.SendMessage(id, 2, 42)
      NetworkEventMgr.SendMessage(id, 8, 2.5)
      NetworkEventMgr.SendMessage(id, 3, nil)
      NetworkEventMgr.SendMessage(id, 4, NetworkEventMgr.Instance)
      record('bytes', hex(bytes.bytes))
      NetworkEventMgr.SendMessage(id, 5, bytes)
      NetworkEventMgr.SendMessage(id, 6, 'ok')
    end)");
  Preload(1);
  host::EntryPoint::AddRegistrar([](lua_State* L) {
    luabind::PushObject(L, std::make_shared<net::ByteArray>(std::vector<std::uint8_t>{0xff, 0}));
    lua_setglobal(L, "bytes");
  });
  Boot();
  const Strings calls = NetCalls(8);
  EXPECT_EQ(calls, (Strings{"timeout 2000", "id number false", "net 4 true 0 nil true",
                            "bytes [ff00]", "net 8 true 1 [] true", "net 8 true 2 [3432] true",
                            "net 8 true 8 [322e35] true", "net 8 true 3 [] true",
                            "net 8 true 4 [] true", "net 8 true 5 [ff00] true",
                            "net 8 true 6 [6f6b] true"}));
  EXPECT_TRUE(capture_.Errors().empty()) << capture_.Errors().front();
}

// Events that arrive after the script state has closed reach no callback and break nothing.
TEST_F(NetworkScript, EventsAfterTheStateClosedAreDropped) {
  Script("Game", std::string(kNetGame) + "function OnConnected(id) end");
  Preload(1);
  BootAndRun();
  ASSERT_TRUE(peer_.WaitForClients(1));
  // Wait until ConnectOK is queued (taken to look, then put back in order).
  std::vector<net::NetworkPassiveEvent> queued;
  testsupport::WaitUntil([&] {
    net::NetworkEventMgr::Instance().PopAllPassiveEvent(queued);
    return !queued.empty();
  });
  ASSERT_FALSE(queued.empty());
  for (net::NetworkPassiveEvent& ev : queued) net::NetworkEventMgr::Instance().AddPassiveEvent(ev);
  Host().ReleaseGame();
  ASSERT_EQ(luabind::wLua::L, nullptr);
  net::NetworkEventMgr::Instance().Update();
  EXPECT_TRUE(capture_.Errors().empty()) << capture_.Errors().front();
}

}  // namespace
